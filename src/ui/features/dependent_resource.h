#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/core/ordered_map.h"
#include "engine/scene/component.h"

namespace noxa {

class Sprite;

/// The sprites that a template depends on, with a name and a sprite id for each.
class DependentResource final : public Component {
public:
    static void Describe(TypeBuilder<DependentResource>& type);

    /// Each name's first index, as of the first use.
    OrderedMap<std::string, int>& SpritesDic();
    /// These give a sprite id, or the empty text.
    std::string GetSprite(std::string_view name);
    std::string GetSpriteByIndex(int index) const { return index < std::ssize(sprites) ? IdAt(index) : ""; }

    std::vector<Ref<Sprite>> sprites;
    std::vector<std::optional<std::string>> spriteNames;
    std::vector<std::string> spriteIds;

private:
    std::string IdAt(size_t index) const { return index < spriteIds.size() ? spriteIds[index] : ""; }

    std::optional<OrderedMap<std::string, int>> m_SpritesDic;
};

}  // namespace noxa
