/*
 * Shows the sprite that belongs to an id, requesting it from the sprite manager while the image is
 * enabled and giving it back on disabling.
 */
#include "ui/sprites/as_image.h"

#include "ui/sprites/as_sprite_manager.h"

namespace noxa {

void AS_Image::Describe(TypeBuilder<AS_Image>& type) {
    type.Field("m_SpriteId", &AS_Image::m_SpriteId, Stored)
        .Property("spriteId", &AS_Image::SpriteId, &AS_Image::SetSpriteId, Scripted)
        .Method("IsSpriteLoaded", &AS_Image::IsSpriteLoaded, Scripted);
}

void AS_Image::SetSpriteId(std::string_view id) {
    const std::string old = std::exchange(m_SpriteId, AS_SpriteManager::FixSpriteId2(id));
    // The ids are compared after `FixSpriteId2`, so two spellings with the same result cause no
    // new request. A disabled image only stores the id.
    if (old == m_SpriteId || !m_Requesting) return;
    AS_SpriteManager::CancelSprite(old, m_SpriteData, *this);
    AS_SpriteManager::DoloadSprite(m_SpriteId, m_SpriteData, Receiver());
}

bool AS_Image::IsSpriteLoaded() const {
    // An empty id counts as loaded, as there is nothing to wait for.
    return m_SpriteId.empty() || (m_SpriteData && m_SpriteData->loadState == AS_Asset::LoadState::Loaded);
}

void AS_Image::OnEnable() {
    // Set before the request, so that it cannot overwrite the sprite that the request delivers.
    SetSprite(AS_SpriteManager::DefaultSprite());
    Image::OnEnable();
    m_Requesting = true;
    AS_SpriteManager::DoloadSprite(m_SpriteId, m_SpriteData, Receiver());
}

void AS_Image::OnDisable() {
    m_Requesting = false;
    AS_SpriteManager::UnloadSprite(m_SpriteId, m_SpriteData, Receiver());
    Image::OnDisable();
}

OnSpriteLoaded AS_Image::Receiver() {
    return {this, [this](Sprite& sprite) { SetSprite(sprite); }};
}

}  // namespace noxa
