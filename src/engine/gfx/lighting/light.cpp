/*
 * Describes the fields and enum names of lights and reflection probes, and keeps track of which of
 * them are enabled. Each component enters the `EnabledList` of its type in `OnEnable` and leaves
 * it in `OnDisable`; `All` hands out that list, from which `LightSet::Gather` picks what matters
 * to a camera.
 */
#include "engine/gfx/lighting/light.h"

#include "engine/gfx/enabled_list.h"
#include "engine/scene/scene_object.h"

namespace noxa {

void Describe(TypeBuilder<LightType>& type) {
    type.Constant("Directional", LightType::Directional).Constant("Point", LightType::Point);
}

void Describe(TypeBuilder<LightShadows>& type) {
    using enum LightShadows;
    type.Constant("None", None).Constant("Hard", Hard).Constant("Soft", Soft);
}

void Describe(TypeBuilder<LightRenderMode>& type) {
    using enum LightRenderMode;
    type.Constant("Auto", Auto).Constant("ForcePixel", ForcePixel).Constant("ForceVertex", ForceVertex);
}

void Describe(TypeBuilder<ReflectionProbeMode>& type) {
    type.Constant("Baked", ReflectionProbeMode::Baked).Constant("Custom", ReflectionProbeMode::Custom);
}

// Only the fields listed here are described, so a new one needs its own entry to be stored or
// scripted.
void Light::Describe(TypeBuilder<Light>& type) {
    type.Field("lightType", &Light::lightType, Stored | Scripted)
        .Field("color", &Light::color, Stored | Scripted)
        .Field("intensity", &Light::intensity, Stored | Scripted)
        .Field("range", &Light::range, Stored | Scripted)
        .Field("cullingMask", &Light::cullingMask, Stored | Scripted)
        .Field("renderMode", &Light::renderMode, Stored | Scripted)
        .Field("shadows", &Light::shadows, Stored | Scripted)
        .Field("shadowStrength", &Light::shadowStrength, Stored | Scripted);
}

// A span owns nothing, so it should not be kept while lights are being enabled or disabled.
std::span<Light* const> Light::All() {
    return EnabledList<Light>::All();
}

void Light::OnEnable() {
    EnabledList<Light>::Add(this);
}

void Light::OnDisable() {
    EnabledList<Light>::Remove(this);
}

void ReflectionProbe::Describe(TypeBuilder<ReflectionProbe>& type) {
    type.Field("mode", &ReflectionProbe::mode, Stored | Scripted)
        .Field("bakedTexture", &ReflectionProbe::bakedTexture, Stored | Scripted)
        .Field("customBakedTexture", &ReflectionProbe::customBakedTexture, Stored | Scripted)
        .Field("center", &ReflectionProbe::center, Stored | Scripted)
        .Field("size", &ReflectionProbe::size, Stored | Scripted);
}

std::span<ReflectionProbe* const> ReflectionProbe::All() {
    return EnabledList<ReflectionProbe>::All();
}

// The centre is a plain offset in world space: the object's rotation and scale do not affect the
// box. A probe at (5, 0, 0) with centre (0, 1, 0) and size 10 reaches from 0 to 10 in x and from
// -4 to 6 in y.
Bounds ReflectionProbe::WorldBounds() const {
    return Bounds::OfSize(GetTransform().Position() + center, size);
}

void ReflectionProbe::OnEnable() {
    EnabledList<ReflectionProbe>::Add(this);
}

void ReflectionProbe::OnDisable() {
    EnabledList<ReflectionProbe>::Remove(this);
}

}  // namespace noxa
