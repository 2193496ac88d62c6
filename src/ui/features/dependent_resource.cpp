/*
 * Finds sprite ids by name or by index in lists that run in parallel. The name table is built
 * once, so names changed after the first lookup are not seen.
 */
#include "ui/features/dependent_resource.h"

#include "engine/gfx/resources/sprite.h"

namespace noxa {

void DependentResource::Describe(TypeBuilder<DependentResource>& type) {
    using D = DependentResource;
    type.Field("sprites", &D::sprites, Stored | Scripted)
        .Field("spriteNames", &D::spriteNames, Stored | Scripted)
        .Field("spriteIds", &D::spriteIds, Stored | Scripted)
        .Property("SpritesDic", &D::SpritesDic, Scripted)
        .Method("GetSprite", &D::GetSprite, Scripted)
        .Method("GetSpriteByIndex", &D::GetSpriteByIndex, Scripted);
}

OrderedMap<std::string, int>& DependentResource::SpritesDic() {
    if (m_SpritesDic) return *m_SpritesDic;
    m_SpritesDic.emplace();
    for (int i = 0; i < std::ssize(spriteNames); ++i) {
        // Names "a", "b", "a" give "a" the index 0, as the first one stays. An unset name is
        // skipped but still uses up its index.
        if (spriteNames[i]) m_SpritesDic->try_emplace(*spriteNames[i], i);
    }
    return *m_SpritesDic;
}

std::string DependentResource::GetSprite(std::string_view name) {
    const auto found = SpritesDic().find(name);
    return found == SpritesDic().end() ? "" : IdAt(found->second);
}

}  // namespace noxa
