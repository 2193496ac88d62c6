#pragma once

#include <string>
#include <string_view>

#include "engine/reflect/type_builder.h"

namespace noxa {

/// The name of a shader property, a keyword or a pass tag, as a small number. Making one from a text costs a look-up,
/// so keep those that are used every frame: `const PropertyId kTint("_Tint");`. Scripts give a name or a number.
class PropertyId {
public:
    /// Any number that `Number` did not give has the empty name.
    static PropertyId FromNumber(int number);

    /// The empty name.
    constexpr PropertyId() = default;
    PropertyId(std::string_view name);
    PropertyId(const char* name) : PropertyId(std::string_view(name)) {}
    PropertyId(const std::string& name) : PropertyId(std::string_view(name)) {}

    int Number() const { return m_Number; }
    const std::string& Name() const;

    explicit operator bool() const { return m_Number != 0; }
    auto operator<=>(const PropertyId&) const = default;

private:
    int m_Number = 0;
};

template <>
struct ValueTraits<PropertyId> {
    static Fit FitOf(const Value& value);
    static constexpr Slot slot{Slot::Kind::Any, nullptr, &FitOf};
    static Value To(PropertyId id) { return id.Number(); }
    static PropertyId From(const Value& value);
};

/// Names that the engine and its shaders agree on.
namespace shader_ids {
inline const PropertyId kColor("_Color");
inline const PropertyId kMainTex("_MainTex");
inline const PropertyId kLightmap("noxa_Lightmap");
inline const PropertyId kLightmapDirection("noxa_LightmapDirection");
inline const PropertyId kShadowMask("noxa_ShadowMask");
/// Scale in x and y, offset in z and w. In an instanced draw an array gives each instance its own.
inline const PropertyId kLightmapScaleOffset("noxa_LightmapST");
inline const PropertyId kLightmapKeyword("LIGHTMAP_ON");
/// What a shader tests to fade between levels of detail.
inline const PropertyId kLodFadeKeyword("LOD_FADE_CROSSFADE");
/// What a shader tests to bend a mesh by its bones, and how many matrices its `noxa_Bones` holds.
inline const PropertyId kSkinningKeyword("SKINNING_ON");
inline constexpr size_t kMostBones = 64;
/// The tag of the passes that a camera draws by itself, and of those that draw into the shadow map.
inline const PropertyId kForwardTag("Forward");
inline const PropertyId kShadowCasterTag("ShadowCaster");
}  // namespace shader_ids

}  // namespace noxa
