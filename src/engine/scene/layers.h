#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

#include "engine/reflect/type_builder.h"

namespace noxa {

/// A set of layers, one bit each. Content gives it as a number or as names: "Default, UI", "Everything", "Nothing",
/// and "Everything, -UI" for all but some. Scripts see a number.
struct LayerMask {
    static void Describe(TypeBuilder<LayerMask>& type);

    static constexpr int32_t kEverything = -1;

    /// Unknown names are left out.
    static LayerMask Of(std::initializer_list<std::string_view> names);
    static constexpr LayerMask OfLayer(int layer) { return layer < 0 ? 0 : static_cast<int32_t>(1u << (layer & 31)); }

    constexpr LayerMask(int32_t bits = 0) : value(bits) {}
    constexpr operator int32_t() const { return value; }
    constexpr bool Contains(int layer) const { return (value & OfLayer(layer).value) != 0; }

    int32_t value;
};

template <>
struct ValueTraits<LayerMask> {
    static constexpr Slot slot{Slot::Kind::Enum, &TypeOf<LayerMask>, &detail::FitInteger};
    static Value To(LayerMask mask) { return mask.value; }
    static LayerMask From(const Value& value) { return FromValue<int32_t>(value); }
};

/// The names of the 32 layers. The engine names 0 "Default", 1 "TransparentFX", 2 "Ignore Raycast", 4 "Water" and
/// 5 "UI"; the game names the rest at start-up.
class Layers {
public:
    static void Describe(TypeBuilder<Layers>& type);

    static constexpr int kCount = 32;
    static constexpr int kDefault = 0;
    static constexpr int kIgnoreRaycast = 2;
    static constexpr int kUI = 5;

    /// -1 for an unknown name.
    static int NameToLayer(std::string_view name);
    /// Empty for a layer without a name.
    static std::string LayerToName(int layer);
    static void SetName(int layer, std::string name);
};

}  // namespace noxa
