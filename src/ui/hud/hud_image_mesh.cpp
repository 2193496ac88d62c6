/*
 * Asks the sprite cache for a sprite by id while the element is enabled, and draws it as a quad
 * once it arrives. OnSpriteLoaded only stores the sprite and marks the element dirty; the mesh,
 * the property block and the layout above follow later in UpdateDirty. Disabling gives the request
 * back, and enabling makes a new one.
 */
#include "ui/hud/hud_image_mesh.h"

#include "engine/gfx/renderers/mesh_renderer.h"
#include "engine/gfx/resources/mesh.h"
#include "engine/gfx/resources/sprite.h"
#include "ui/sprites/as_sprite_manager.h"

namespace noxa {

namespace {

struct ScratchBlock : PropertyBlock {};

// The callback holds a plain reference to the element, so a request must not outlive it; OnDisable
// gives the request up.
OnSpriteLoaded ReceiverOf(HudImageMesh& element) {
    return {element, [&element](Sprite& sprite) { element.OnSpriteLoaded(sprite); }};
}

}  // namespace

void HudImageMesh::Describe(TypeBuilder<HudImageMesh>& type) {
    using Self = HudImageMesh;
    DescribeShape<&Self::m_Height>(type, "height");
    type.Field("m_ImageId", &Self::m_ImageId, Stored | Scripted)
        .Field("flowIntensity", &Self::flowIntensity, Stored | Scripted)
        .Field("image", &Self::m_Image, Scripted)
        .Property("imageId", &Self::ImageId, &Self::SetImageId, Scripted)
        .Property("percent", &Self::Percent, &Self::SetPercent, Stored | Scripted)
        .Property("HudLayout", &Self::GetHudLayout, Scripted)
        .Method("OnSpriteLoaded", &Self::OnSpriteLoaded, Scripted)
        .Method("IsSpriteLoaded", &Self::IsSpriteLoaded, Scripted);
}

void HudImageMesh::SetImageId(std::string id) {
    if (id == m_ImageId) return;
    m_ImageId = std::move(id);
    // Without a request the element is disabled, and OnEnable will ask for the new id.
    if (!m_RequestedId) return;
    AS_SpriteManager::CancelSprite(*m_RequestedId, m_SpriteData, *this);
    Request();
}

void HudImageMesh::OnSpriteLoaded(Ref<Sprite> sprite) {
    Change(m_Image, sprite);
}

bool HudImageMesh::IsSpriteLoaded() const {
    return m_ImageId.empty() || (m_SpriteData && m_SpriteData->loadState == AS_Asset::LoadState::Loaded);
}

void HudImageMesh::UpdateDirty() {
    if (m_Image && GetMesh()) Build(GetMesh()->Edit());
    if (MeshRenderer* renderer = GetMeshRenderer(); renderer && m_Image) {
        static const PropertyId kFlowIntensity("_FlowIntensity");
        PropertyBlock& block = Service<ScratchBlock>();
        block.SetTexture(shader_ids::kMainTex, m_Image->texture);
        block.SetFloat(kFlowIntensity, flowIntensity);
        renderer->SetPropertyBlock(block);
    }
    // The size may have changed with the sprite, so the siblings may have to move.
    if (HudLayout* layout = GetHudLayout()) layout->SetDirty(true);
}

void HudImageMesh::Build(MeshData& mesh) {
    const Rect& pixels = m_Image->rect;
    // Keeps the sprite's proportions: 200 by 50 pixels at height 2 give 8 by 2.
    const Vector2 size(pixels.height > 0 ? pixels.width * m_Height / pixels.height : 0, m_Height);
    // The full width counts at any percentage, so a draining bar does not shift its neighbours.
    bounds = Bounds::OfSize({}, {size, 0});

    const bool placeholder = m_Image == &AS_SpriteManager::DefaultSprite();
    Rect uv = placeholder ? Rect() : m_Image->Uv();
    // Crops the picture instead of squeezing it: at 0.25 the quad above runs from -4 to -2 and
    // shows the left quarter.
    uv.width *= m_Percent;
    mesh.Clear();
    AddQuad(mesh, {-size.x / 2, -size.y / 2, size.x * m_Percent, size.y}, uv, placeholder ? Rect() : Rect{0, 0, 1, 1}, m_Color);
}

void HudImageMesh::OnEnable() {
    Request();
}

void HudImageMesh::OnDisable() {
    if (const auto id = std::exchange(m_RequestedId, std::nullopt)) AS_SpriteManager::UnloadSprite(*id, m_SpriteData, ReceiverOf(*this));
}

void HudImageMesh::Request() {
    // Remembered so that cancelling and unloading name the id that was asked for, even if
    // m_ImageId has changed since.
    m_RequestedId = m_ImageId;
    AS_SpriteManager::DoloadSprite(m_ImageId, m_SpriteData, ReceiverOf(*this));
}

}  // namespace noxa
