/*
 * Builds the tweens of shader properties, scene lighting and the manager's light, and binds them
 * for scripts. Tweens of a renderer or material take a start value, write it at once and return
 * the tween. The environment tweens take just an end value, read their start from the field they
 * move and return nothing. They go through ChangeLighting, ChangeManager or ChangeLight, and the
 * last two do nothing while there is no manager. DoRevertEnvInfo runs several of them together,
 * back to the values the manager has kept.
 */
#include "engine/core/service.h"
#include "engine/gfx/lighting/light.h"
#include "engine/gfx/lighting/scene_lighting.h"
#include "engine/gfx/renderers/renderer.h"
#include "engine/gfx/shading/material.h"
#include "rendering/globals/shader_property_id.h"
#include "rendering/globals/shader_variable_manager.h"
#include "ui/tween/tween_helper.h"

namespace noxa {

namespace {

using Manager = ShaderVariableManager;

/// Spares each step of each renderer's tween an allocation.
struct ScratchBlock : PropertyBlock {};

// Whatever is not a float is read as a vector. The branch is chosen at compile time, so GetVector
// need not convert to float.
template <class T, class Values>
T Read(const Values& values, PropertyId id) {
    if constexpr (std::is_same_v<T, float>) {
        return values.GetFloat(id);
    } else {
        return values.GetVector(id);
    }
}

// The overloads choose the setter by the type of the value, so the same code can write to a
// property block, a material or the global shader values.
template <class Values>
void Write(Values& values, PropertyId id, float value) {
    values.SetFloat(id, value);
}

template <class Values>
void Write(Values& values, PropertyId id, Vector4 value) {
    values.SetVector(id, value);
}

template <class Values>
void Write(Values& values, PropertyId id, Color value) {
    values.SetColor(id, value);
}

// Loads the renderer's present properties into the one shared block. The next call overwrites it,
// for whichever renderer, so use the reference at once and do not keep it.
PropertyBlock& BlockOf(const Renderer& renderer) {
    PropertyBlock& block = Service<ScratchBlock>();
    renderer.GetPropertyBlock(block);
    return block;
}

template <class T>
Tween TweenProperty(Renderer& renderer, PropertyId id, T start, T end, float seconds) {
    // The block is handed back whole, so it is first filled from this renderer. Otherwise the step
    // could lose the renderer's other properties or carry over those of the renderer that used the
    // block before.
    const auto set = [&renderer, id](T value) {
        PropertyBlock& block = BlockOf(renderer);
        Write(block, id, value);
        renderer.SetPropertyBlock(block);
    };
    set(start);
    // The lambdas hold a bare reference to the renderer. Passing it as the target ties the tween's
    // life to it.
    return Tween::To(
        &renderer, [&renderer, id] { return Read<T>(BlockOf(renderer), id); }, set, end, seconds);
}

// Writes straight to the material without a block, so everything drawn with this same material
// object changes.
template <class T>
Tween TweenProperty(Material& material, PropertyId id, T start, T end, float seconds) {
    const auto set = [&material, id](T value) { Write(material, id, value); };
    set(start);
    return Tween::To(
        &material, [&material, id] { return Read<T>(material, id); }, set, end, seconds);
}

// The name turns into a PropertyId on the way into TweenProperty. Note that SetLoops takes the
// count before the type, the reverse of the order here.
template <class Target, class T>
Tween Looped(Target& target, const std::string& name, T start, T end, float seconds, LoopType loopType, int loopTimes) {
    return TweenProperty(target, name, start, end, seconds).SetLoops(loopTimes, loopType);
}

template <class Target>
void DescribePropertyTweens(TypeBuilder<TweenHelper>& type) {
    // A lambda, because TweenProperty is an overloaded template that takes an id, while scripts
    // pass a name.
    const auto once = [](Target& target, const std::string& name, float start, float end, float seconds) {
        return TweenProperty(target, name, start, end, seconds);
    };
    type.Static("DoSetShaderProperty_Float", once, Scripted)
        .Static("DoSetShaderProperty_Float_Loop", &Looped<Target, float>, Scripted)
        .Static("DoSetShaderProperty_Vector4_Loop", &Looped<Target, Vector4>, Scripted);
}

// Asks for the current lighting in each read and write and keeps no reference. If another lighting
// becomes current midway, the tween goes on with that one.
void ChangeLighting(Color SceneLighting::*field, Color end, float seconds) {
    Tween::To(
        nullptr, [field] { return SceneLighting::Current().*field; },
        [field](Color color) { SceneLighting::Current().*field = color; }, end, seconds);
}

/// Moves a field of the manager, and with it the global shader value, if one is named.
template <class T>
void ChangeManager(T Manager::*field, T end, float seconds, std::optional<PropertyId> global = {}) {
    Manager* manager = Manager::Instance.Get();
    if (!manager) return;
    // Captures copies, since the tween runs on after this call has returned. The manager's field
    // is written whether or not a global is named, so the two stay equal where one is.
    const auto set = [=](T value) {
        manager->*field = value;
        if (global) Write(Shader::Globals(), *global, value);
    };
    Tween::To(
        manager, [=] { return manager->*field; }, set, end, seconds);
}

// Moves a field of the light that the manager holds. With no manager or no light the call does
// nothing.
template <class T>
void ChangeLight(T Light::*field, T end, float seconds) {
    const Manager* manager = Manager::Instance.Get();
    Light* light = manager ? manager->_dirLight.Get() : nullptr;
    if (!light) return;
    // The sequence ends with the manager, and its part with the light.
    Tween::Sequence(manager).Append(Tween::To(
        light, [=] { return light->*field; }, [=](T value) { light->*field = value; }, end, seconds));
}

}  // namespace

void TweenHelper::DescribeShaderTweens(TypeBuilder<TweenHelper>& type) {
    // Both calls register the same names, so the type of the target tells a renderer's version
    // from a material's.
    DescribePropertyTweens<Renderer>(type);
    DescribePropertyTweens<Material>(type);
    type.Static("DoChangeFogColor", &DoChangeFogColor, Scripted)
        .Static("DoChangeRenderSettingAmbientColor", &DoChangeRenderSettingAmbientColor, Scripted)
        .Static("DoChangeSkyBoxFogInfo", &DoChangeSkyBoxFogInfo, Scripted)
        .Static("DoChangeSkyBoxFogColor", &DoChangeSkyBoxFogColor, Scripted)
        .Static("DoChangeSVMFogColor1", &DoChangeSVMFogColor1, Scripted)
        .Static("DoChangeSVMFogColor2", &DoChangeSVMFogColor2, Scripted)
        .Static("DoChangeSVMFogColor3", &DoChangeSVMFogColor3, Scripted)
        .Static("DoChangeSVMSkyBoxFogColor", &DoChangeSVMSkyBoxFogColor, Scripted)
        .Static("DoChangeSVMFogCoef", &DoChangeSVMFogCoef, Scripted)
        .Static("DoChangeSVMFogInfo", &DoChangeSVMFogInfo, Scripted)
        .Static("DoChangeSVMFogDir", &DoChangeSVMFogDir, Scripted)
        .Static("DoChangeSVMActorAmbient", &DoChangeSVMActorAmbient, Scripted)
        .Static("DoChangeLightIntensity", &DoChangeLightIntensity, Scripted)
        .Static("DoChangeLightColor", &DoChangeLightColor, Scripted)
        .Static("DoRevertEnvInfo", &DoRevertEnvInfo, Scripted);
}

void TweenHelper::DoChangeFogColor(Color end, float seconds) {
    ChangeLighting(&SceneLighting::fogColor, end, seconds);
}

void TweenHelper::DoChangeRenderSettingAmbientColor(Color end, float seconds) {
    ChangeLighting(&SceneLighting::ambientSkyColor, end, seconds);
}

void TweenHelper::DoChangeSkyBoxFogInfo(Vector4 end, float seconds) {
    // Names no global, so the tween moves the manager's field and writes no shader value itself.
    ChangeManager(&Manager::_globalSkyBoxFogInfo, end, seconds);
}

void TweenHelper::DoChangeSkyBoxFogColor(Color end, float seconds) {
    ChangeManager(&Manager::_globalSkyBoxFogColor, end, seconds);
}

void TweenHelper::DoChangeSVMFogColor1(Color end, float seconds) {
    // The first of the three fog colours has no number in its field or its shader id, unlike the
    // other two.
    ChangeManager(&Manager::_fogColor, end, seconds, ShaderPropertyID::g_fogColor);
}

void TweenHelper::DoChangeSVMFogColor2(Color end, float seconds) {
    ChangeManager(&Manager::_fogColor2, end, seconds, ShaderPropertyID::g_fogColor2);
}

void TweenHelper::DoChangeSVMFogColor3(Color end, float seconds) {
    ChangeManager(&Manager::_fogColor3, end, seconds, ShaderPropertyID::g_fogColor3);
}

void TweenHelper::DoChangeSVMSkyBoxFogColor(Color end, float seconds) {
    ChangeManager(&Manager::_skyboxFogColor, end, seconds, ShaderPropertyID::g_skyboxFogColor);
}

void TweenHelper::DoChangeSVMFogCoef(float end, float seconds) {
    // The one float among the manager's tweens here, so its global value is written with SetFloat.
    ChangeManager(&Manager::g_fogCoef, end, seconds, ShaderPropertyID::g_fogCoef);
}

void TweenHelper::DoChangeSVMFogInfo(Vector4 end, float seconds) {
    ChangeManager(&Manager::g_fogInfo, end, seconds, ShaderPropertyID::g_fogInfo);
}

void TweenHelper::DoChangeSVMFogDir(Vector4 end, float seconds) {
    ChangeManager(&Manager::_fogDir, end, seconds, ShaderPropertyID::g_fogDir);
}

void TweenHelper::DoChangeSVMActorAmbient(Color end, float seconds) {
    ChangeManager(&Manager::_actorAmbientColor, end, seconds, ShaderPropertyID::g_actorAmbient);
}

void TweenHelper::DoChangeLightIntensity(float end, float seconds) {
    ChangeLight(&Light::intensity, end, seconds);
}

void TweenHelper::DoChangeLightColor(Color end, float seconds) {
    ChangeLight(&Light::color, end, seconds);
}

// Starts up to eight tweens of equal length at once, five for the fog and three for the light. The
// two marks are tested separately, so either group can go back without the other. The fog
// coefficient, the skybox fog values, the actor ambient and the scene's own fog colour are not
// touched.
void TweenHelper::DoRevertEnvInfo(float seconds) {
    const Manager* manager = Manager::Instance.Get();
    if (manager && manager->_isOriginalMarked) {
        DoChangeSVMFogColor1(manager->_originalFogColor1, seconds);
        DoChangeSVMFogColor2(manager->_originalFogColor2, seconds);
        DoChangeSVMFogColor3(manager->_originalFogColor3, seconds);
        DoChangeSVMFogInfo(manager->_originalFogInfo, seconds);
        DoChangeSVMFogDir(manager->_originalFogDir, seconds);
    }
    if (manager && manager->_isLightMarked) {
        DoChangeLightIntensity(manager->_originalLightIntensity, seconds);
        DoChangeLightColor(manager->_originalLightColor, seconds);
        // The ambient colour goes with the light's mark, not with the fog's.
        DoChangeRenderSettingAmbientColor(manager->_originalAmbientColor, seconds);
    }
}

}  // namespace noxa
