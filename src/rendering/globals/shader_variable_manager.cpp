/*
 * Holds fog, actor light, weather and skill-light values and copies them into the shader globals.
 * `Update` moves a shared clock on and, in the registered manager, names the slots, sends those in
 * use and at a slower pace calls `UpdateFogInfo` for the rest. The slots are static: a caller
 * takes one with `PopOutOnePointLight`, fills it through `SetLightData` and gives it back with
 * `PushBackOnePointLight`, with no manager at hand. Temporary fog overwrites the live fields after
 * a backup, and `RevertFogParam` copies that backup into them again.
 */
#include "rendering/globals/shader_variable_manager.h"

#include "engine/core/time.h"
#include "engine/gfx/lighting/scene_lighting.h"
#include "engine/gfx/shading/shader.h"
#include "engine/scene/application.h"
#include "rendering/globals/shader_common_res.h"
#include "rendering/globals/shader_property_id.h"
#include "rendering/quality/effect_lod.h"

namespace noxa {
namespace {

const PropertyId kTime("g_time"), kUiCameraPos("g_uiCameraPos"), kGrabTexelSize("_GrabTextureMobile_TexelSize");
const PropertyId kSkyFogColor("_SkyBoxLinearFogColor"), kSkyFogInfo("_SkyBoxInfo");

constexpr float kClockPeriod = 90;
constexpr int kFramesBetweenPushes = 60;

}  // namespace

void ShaderVariableManager::Describe(TypeBuilder<ShaderVariableManager>& type) {
    using Self = ShaderVariableManager;
    constexpr MemberFlags kOpen = Stored | Scripted;
    type.StaticField("Instance", &Instance, Scripted)
        .StaticField("_GrabTexMobile_TexelSize", &GrabTexMobile_TexelSize, Scripted)
        .Field("_dirLight", &Self::_dirLight, kOpen)
        .Field("_fogColor", &Self::_fogColor, kOpen)
        .Field("_fogColor2", &Self::_fogColor2, kOpen)
        .Field("_fogColor3", &Self::_fogColor3, kOpen)
        .Field("_skyboxFogColor", &Self::_skyboxFogColor, kOpen)
        .Field("g_fogInfo", &Self::g_fogInfo, kOpen)
        .Field("g_fogCoef", &Self::g_fogCoef, kOpen)
        .Field("_fogDir", &Self::_fogDir, kOpen)
        .Field("g_useFog", &Self::g_useFog, kOpen)
        .Field("_globalSkyBoxFogColor", &Self::_globalSkyBoxFogColor, kOpen)
        .Field("_globalSkyBoxFogInfo", &Self::_globalSkyBoxFogInfo, kOpen)
        .Field("g_envInfo", &Self::g_envInfo, kOpen)
        .Field("_actorSecondLightColor", &Self::_actorSecondLightColor, kOpen)
        .Field("_actorAmbientColor", &Self::_actorAmbientColor, kOpen)
        .Field("_actorDirColor", &Self::_actorDirColor, kOpen)
        .Field("_actorDirIntensity", &Self::_actorDirIntensity, kOpen)
        .Field("_uiModelCamera", &Self::_uiModelCamera, kOpen)
        .Field("_isUpdateRealTime", &Self::_isUpdateRealTime, kOpen)
        .Field("_weatherInfo", &Self::_weatherInfo, kOpen)
        .Field("_weatherCtrlTex", &Self::_weatherCtrlTex, kOpen)
        .Field("_isOriginalMarked", &Self::_isOriginalMarked, kOpen)
        .Field("_isLightMarked", &Self::_isLightMarked, kOpen)
        .Field("_originalFogColor1", &Self::_originalFogColor1, kOpen)
        .Field("_originalFogColor2", &Self::_originalFogColor2, kOpen)
        .Field("_originalFogColor3", &Self::_originalFogColor3, kOpen)
        .Field("_originalFogInfo", &Self::_originalFogInfo, kOpen)
        .Field("_originalFogDir", &Self::_originalFogDir, kOpen)
        .Field("_originalLightIntensity", &Self::_originalLightIntensity, kOpen)
        .Field("_originalLightColor", &Self::_originalLightColor, kOpen)
        .Field("_originalAmbientColor", &Self::_originalAmbientColor, kOpen)
        .Static("PopOutOnePointLight", &PopOutOnePointLight, Scripted)
        .Static("PushBackOnePointLight", &PushBackOnePointLight, Scripted)
        .Static("SetLightData", &SetLightData, Scripted)
        .Method("CheckAndInitLightData", &Self::CheckAndInitLightData, Scripted)
        .Method("UpdatePointLightInfo", &Self::UpdatePointLightInfo, Scripted)
        .Method("RefreshUIModelCamera", &Self::RefreshUIModelCamera, Scripted)
        .Method("SetFogTemporary", &Self::SetFogTemporary, Scripted)
        .Method("BackupOriginalFogInfo", &Self::BackupOriginalFogInfo, Scripted)
        .Method("ForceBackupOriginalFogInfo", &Self::ForceBackupOriginalFogInfo, Scripted)
        .Method("RevertFogParam", &Self::RevertFogParam, Scripted)
        .Method("EnableFog", &Self::EnableFog, Scripted)
        .Method("UpdateFogInfo", &Self::UpdateFogInfo, Scripted);
}

void ShaderVariableManager::OnCreate() {
    _actorDirIntensity = 1;
    // A refused manager still runs the lines below, but `m_IsRegistered` stays false and its
    // `UpdateFogInfo` call returns without sending.
    Register();

    _globalSkyBoxFogInfo.x = 0;
    // This overrides the stored value: fog starts on while playing and off otherwise.
    g_useFog = Application::IsPlaying() ? 1 : 0;
    // Both marks are registered as stored fields, so a saved true would otherwise block the first
    // backup.
    _isOriginalMarked = _isLightMarked = false;
    // Before the light is looked up: one that the content did not name is backed up only by a later call.
    BackupOriginalFogInfo();

    if (const ShaderCommonRes* shared = ShaderCommonRes::Instance()) _weatherCtrlTex = shared->_rainDistorTex;
    if (!_dirLight) FindDirectionalLight();

    Shader::Globals().SetVector(kGrabTexelSize, GrabTexMobile_TexelSize);
    // Zero is the answer until an `EffectLodManager` exists, because `UpdateFogInfo` leaves w
    // alone without one.
    g_envInfo.w = 0;
    UpdateFogInfo();
    // Everything has just been sent, so the countdown starts at its full length.
    m_FramesToPush = kFramesBetweenPushes;
    s_ShaderTime = 0;
}

void ShaderVariableManager::Register() {
    // Only while playing does the first manager keep its place; otherwise the newest one takes
    // over `Instance`.
    if (Instance && Application::IsPlaying()) return Log::Error("Instance is not null");
    Instance = this;
    m_IsRegistered = true;
}

void ShaderVariableManager::FindDirectionalLight() {
    const SceneObject* object = SceneObject::Find("Directional light");
    Light* light = object ? object->GetComponent<Light>() : nullptr;
    // The name alone is not enough: an object without a directional light leaves `_dirLight`
    // empty, and then the light is neither backed up nor reverted.
    if (light && light->lightType == LightType::Directional) _dirLight = light;
}

void ShaderVariableManager::OnDestroy() {
    // A manager that was refused by `Register` ends up here too, and must not clear the entry of
    // the one in charge.
    if (Instance != this) return Log::Error("Instance is not this");
    Instance = nullptr;
}

void ShaderVariableManager::Update() {
    s_ShaderTime += Time::Delta();
    // Subtracting instead of setting zero keeps the overshoot, so the clock loses no time: 89.99
    // plus a step of 0.02 gives 90.01, which becomes 0.01.
    if (s_ShaderTime > kClockPeriod) s_ShaderTime -= kClockPeriod;
    Shader::Globals().SetFloat(kTime, s_ShaderTime);
    if (!m_IsRegistered) return;

    // The names must come before the sending, since a slot without names sends nothing.
    CheckAndInitLightData();
    UpdatePointLightInfo();

    // From 60, the first 59 updates leave 1 and the next reaches 0, which sends and starts again
    // at 60. The count also runs on while `_isUpdateRealTime` sends in every frame.
    const bool due = --m_FramesToPush <= 0;
    if (due) m_FramesToPush = kFramesBetweenPushes;
    if (due || _isUpdateRealTime) UpdateFogInfo();
}

int ShaderVariableManager::PopOutOnePointLight() {
    // The search runs from slot 0 upwards: with 0 and 1 taken and 2 free the result is 2, and with
    // all four taken it is -1.
    const auto free = std::ranges::find(s_Slots, false, &LightData::IsInUse);
    if (free == s_Slots.end()) return NOT_HAVE_EMPTY_LIGHT;
    free->SetIsInUse(true);
    return static_cast<int>(free - s_Slots.begin());
}

LightData* ShaderVariableManager::FindSlot(int lightIdx, std::string_view caller) {
    // Valid indices are 0 to 3. A caller that passes on `NOT_HAVE_EMPTY_LIGHT` therefore gets a
    // log entry and changes no slot.
    if (lightIdx >= 0 && lightIdx < MAX_POINT_NUM) return &s_Slots[lightIdx];
    Log::Error("{0} lightIdx Error! lightIdx = {1}", caller, lightIdx);
    return nullptr;
}

void ShaderVariableManager::PushBackOnePointLight(int lightIdx) {
    if (LightData* slot = FindSlot(lightIdx, "PushBackOnePointLight")) slot->Reset();
}

void ShaderVariableManager::SetLightData(int lightIdx, Color color, Vector4 pos, Vector4 param) {
    // Whether the slot was taken is not checked. Values put into a free slot are stored, but
    // `UpdatePointLightInfo` skips them until someone takes it.
    if (LightData* slot = FindSlot(lightIdx, "SetLightData")) slot->SetData(color, pos, param);
}

void ShaderVariableManager::CheckAndInitLightData() {
    // The names are formatted once for each manager, not in every frame. The flag belongs to the
    // manager while the slots are static, so a later manager writes the same names again.
    if (std::exchange(m_SlotsNamed, true)) return;
    for (int index = 0; index < MAX_POINT_NUM; ++index) s_Slots[index].InitShaderNameByIdx(index);
}

void ShaderVariableManager::UpdatePointLightInfo() {
    for (const LightData& slot : s_Slots) {
        if (slot.IsInUse()) slot.PassShaderData();
    }
}

void ShaderVariableManager::UpdateFogInfo() {
    // This can be called from outside, so the check keeps a refused manager from overwriting the
    // globals of the registered one.
    if (!m_IsRegistered) return;
    using Id = ShaderPropertyID;
    PropertyBlock& globals = Shader::Globals();

    globals.SetColor(kSkyFogColor, _globalSkyBoxFogColor);
    globals.SetVector(kSkyFogInfo, _globalSkyBoxFogInfo);
    globals.SetColor(Id::g_skyboxFogColor, _skyboxFogColor);

    globals.SetFloat(Id::g_useFog, g_useFog);
    globals.SetFloat(Id::g_fogCoef, g_fogCoef);
    globals.SetVector(Id::g_fogInfo, g_fogInfo);
    // The multiplier never drops below 1: a z of 2 doubles the colour, while 0.5 counts as 1 and
    // leaves it as it is.
    globals.SetVector(Id::g_fogColor, _fogColor.ToVector() * std::max(_fogDir.z, 1.f));
    globals.SetVector(Id::g_fogColor2, _fogColor2.ToVector() * std::max(_fogDir.w, 1.f));
    globals.SetColor(Id::g_fogColor3, _fogColor3);
    // The z and w of the field have served as multipliers above, so the shaders get 1 in their
    // place.
    globals.SetVector(Id::g_fogDir, {_fogDir.x, _fogDir.y, 1, 1});

    globals.SetColor(Id::g_actorSecondLightColor, _actorSecondLightColor);
    globals.SetColor(Id::g_actorAmbient, _actorAmbientColor);
    globals.SetColor(Id::g_actorDirColor, _actorDirColor);
    globals.SetFloat(Id::g_actorDirIntensity, _actorDirIntensity);

    // The result goes into the field itself, so a w set by a script lasts only until the next push
    // that finds an effect manager.
    if (const EffectLodManager* effects = EffectLodManager::Instance()) g_envInfo.w = effects->_isUseDistort ? 1 : 0;
    globals.SetVector(Id::g_envInfo, g_envInfo);
    globals.SetVector(Id::g_weatherInfo, _weatherInfo);
    // Without a texture nothing is sent, and the global keeps whatever it had.
    if (_weatherCtrlTex) globals.SetTexture(Id::g_weatherCtrlTex, _weatherCtrlTex);
    RefreshUIModelCamera();
}

void ShaderVariableManager::RefreshUIModelCamera() {
    // As part of `UpdateFogInfo` this normally runs at the slow pace, so a moving camera needs a
    // direct call or `_isUpdateRealTime` to be followed in each frame.
    if (_uiModelCamera) Shader::Globals().SetVector(kUiCameraPos, {_uiModelCamera->GetTransform().Position(), 0});
}

void ShaderVariableManager::EnableFog(bool enabled) {
    if (!m_IsRegistered) return;
    g_useFog = enabled ? 1 : 0;
    UpdateFogInfo();
}

void ShaderVariableManager::SetFogTemporary(Color fogColor1, Color fogColor2, Color fogColor3, Vector4 fogInfo,
                                            Vector4 fogDir) {
    // This must come before the fields are overwritten. Later calls find the fog marked and keep
    // the first backup: going from fog A to B and then to C, a revert brings back A.
    BackupOriginalFogInfo();
    _fogColor = fogColor1;
    _fogColor2 = fogColor2;
    _fogColor3 = fogColor3;
    g_fogInfo = fogInfo;
    _fogDir = fogDir;
}

void ShaderVariableManager::RevertFogParam() {
    // The marks stay set after a revert, so the same backup serves the next one too.
    // `ForceBackupOriginalFogInfo` is the way to take a newer fog.
    if (_isOriginalMarked) {
        _fogColor = _originalFogColor1;
        _fogColor2 = _originalFogColor2;
        _fogColor3 = _originalFogColor3;
        g_fogInfo = _originalFogInfo;
        _fogDir = _originalFogDir;
    }
    // The light has a mark of its own because it may turn up later than the fog was backed up.
    if (_dirLight && _isLightMarked) {
        _dirLight->intensity = _originalLightIntensity;
        _dirLight->color = _originalLightColor;
        SceneLighting::Current().ambientSkyColor = _originalAmbientColor;
    }
}

void ShaderVariableManager::BackupOriginalFogInfo() {
    if (!std::exchange(_isOriginalMarked, true)) BackUpFog();
    // False can also mean that the light was backed up before, so it must not clear the mark.
    if (BackUpLight()) _isLightMarked = true;
}

void ShaderVariableManager::ForceBackupOriginalFogInfo() {
    BackUpFog();
    // Once the light is marked this does nothing, and only the fog is renewed.
    BackUpLight();
}

void ShaderVariableManager::BackUpFog() {
    _originalFogColor1 = _fogColor;
    _originalFogColor2 = _fogColor2;
    _originalFogColor3 = _fogColor3;
    _originalFogInfo = g_fogInfo;
    _originalFogDir = _fogDir;
}

bool ShaderVariableManager::BackUpLight() {
    if (!_dirLight || _isLightMarked) return false;
    _originalLightIntensity = _dirLight->intensity;
    _originalLightColor = _dirLight->color;
    _originalAmbientColor = SceneLighting::Current().ambientSkyColor;
    return true;
}

}  // namespace noxa
