/*
 * Registers the lighting types for storing and scripting, and keeps the one current
 * `SceneLighting` in step with the enabled environments. Enabling a `SceneEnvironment` copies its
 * lighting over the current one, and disabling the last in the list copies back that of its
 * predecessor, or the defaults. As these are copies, changes made through `Current` do not reach
 * the component and are lost at the next copy.
 */
#include "engine/gfx/lighting/scene_lighting.h"

#include "engine/gfx/enabled_list.h"
#include "engine/scene/scene_object.h"

namespace noxa {

void Describe(TypeBuilder<FogMode>& type) {
    using enum FogMode;
    type.Constant("Linear", Linear)
        .Constant("Exponential", Exponential)
        .Constant("ExponentialSquared", ExponentialSquared);
}

void Describe(TypeBuilder<LightmapsMode>& type) {
    type.Constant("NonDirectional", LightmapsMode::NonDirectional).Constant("Directional", LightmapsMode::Directional);
}

void Lightmap::Describe(TypeBuilder<Lightmap>& type) {
    type.Field("color", &Lightmap::color, Stored | Scripted)
        .Field("direction", &Lightmap::direction, Stored | Scripted)
        .Field("shadowMask", &Lightmap::shadowMask, Stored | Scripted);
}

void SceneLighting::Describe(TypeBuilder<SceneLighting>& type) {
    type.StaticProperty("current", &Current, Scripted)
        .Field("skybox", &SceneLighting::skybox, Stored | Scripted)
        .Field("ambientSkyColor", &SceneLighting::ambientSkyColor, Stored | Scripted)
        .Field("ambientGroundColor", &SceneLighting::ambientGroundColor, Stored | Scripted)
        .Field("reflection", &SceneLighting::reflection, Stored | Scripted)
        .Field("fog", &SceneLighting::fog, Stored | Scripted)
        .Field("fogMode", &SceneLighting::fogMode, Stored | Scripted)
        .Field("fogColor", &SceneLighting::fogColor, Stored | Scripted)
        .Field("fogDensity", &SceneLighting::fogDensity, Stored | Scripted)
        .Field("fogStartDistance", &SceneLighting::fogStartDistance, Stored | Scripted)
        .Field("fogEndDistance", &SceneLighting::fogEndDistance, Stored | Scripted)
        .Field("lightmaps", &SceneLighting::lightmaps, Stored | Scripted)
        .Field("lightmapsMode", &SceneLighting::lightmapsMode, Stored | Scripted);
}

SceneLighting& SceneLighting::Current() {
    return Service<SceneLighting>();
}

// Stored but not scripted, unlike the fields of `SceneLighting` itself.
void SceneEnvironment::Describe(TypeBuilder<SceneEnvironment>& type) {
    type.Field("lighting", &SceneEnvironment::lighting, Stored);
}

void SceneEnvironment::OnEnable() {
    EnabledList<SceneEnvironment>::Add(this);
    SceneLighting::Current() = lighting;
}

// With A and then B in the list, disabling A leaves B's lighting alone. Disabling B brings back
// A's, and disabling A after that gives the defaults.
void SceneEnvironment::OnDisable() {
    using Enabled = EnabledList<SceneEnvironment>;
    // This has to be asked before `Remove`, after which the last entry is another one.
    const bool wasInstalled = !Enabled::All().empty() && Enabled::All().back() == this;
    Enabled::Remove(this);
    if (wasInstalled)
        SceneLighting::Current() = Enabled::All().empty() ? SceneLighting() : Enabled::All().back()->lighting;
}

}  // namespace noxa
