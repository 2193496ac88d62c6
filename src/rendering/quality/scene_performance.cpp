/*
 * Chooses which scene's shadow and water settings are in force and applies them in every frame.
 * Each `ScenePerformance` registers with the manager while it is enabled, and the manager takes
 * the first usable one or falls back on its defaults. `Update` then copies the shadow values to
 * the pipeline and the water values to the shader globals. A temporary shadow distance is written
 * into the active settings themselves, with the original kept aside for the reset.
 */
#include "rendering/quality/scene_performance.h"

#include "engine/gfx/shading/shader.h"
#include "engine/scene/application.h"
#include "engine/scene/scene_object.h"
#include "rendering/globals/shader_define.h"
#include "rendering/quality/render_quality.h"

namespace noxa {

void ScenePerformanceBlock::Describe(TypeBuilder<ScenePerformanceBlock>& type) {
    type.Field("enabled", &ScenePerformanceBlock::enabled, Stored)
        .Field("postProcess", &ScenePerformanceBlock::postProcess, Stored)
        .Field("isDirty", &ScenePerformanceBlock::isDirty, Stored);
}

void WaterCausticsSettings::Describe(TypeBuilder<WaterCausticsSettings>& type) {
    using Self = WaterCausticsSettings;
    type.Field("color", &Self::color, Stored)
        .Field("texture", &Self::texture, Stored)
        .Field("colorScale", &Self::colorScale, Stored)
        .Field("disturbanceTiling", &Self::disturbanceTiling, Stored)
        .Field("disturbanceSpeed", &Self::disturbanceSpeed, Stored)
        .Field("disturbanceStrength", &Self::disturbanceStrength, Stored);
}

void WaterCausticsSettings::Apply() const {
    // The order is fixed by position in the vector: tiling, speed, strength, then colour scale, so
    // the defaults give (1, 0.1, 0.1, 1).
    const Vector4 arguments(disturbanceTiling, disturbanceSpeed, disturbanceStrength, colorScale);
    Shader::GlobalKeywords().Set(ShaderDefine::waterCausticsKey, enabled);
    PropertyBlock& globals = Shader::Globals();
    globals.SetColor(ShaderDefine::waterCausticsCol, enabled ? color : Color::clear);
    globals.SetVector(ShaderDefine::waterCausticsArg, enabled ? arguments : Vector4());
    // Unless enabled, the texture is unset as well, so the globals do not go on referring to one
    // from an earlier scene.
    globals.SetTexture(ShaderDefine::waterCausticsTex, enabled ? texture.Get() : nullptr);
}

void ScenePerformance::Describe(TypeBuilder<ScenePerformance>& type) {
    using Self = ScenePerformance;
    type.Field("m_ShadowDistance", &Self::m_ShadowDistance, Stored)
        .Field("m_ShadowCascades", &Self::m_ShadowCascades, Stored)
        .Field("m_ShadowDepthBias", &Self::m_ShadowDepthBias, Stored)
        .Field("m_ShadowNormalBias", &Self::m_ShadowNormalBias, Stored)
        .Field("waterCausticsSettings", &Self::waterCausticsSettings, Stored);
}

void ScenePerformance::OnEnable() {
    if (ScenePerformanceManager* manager = ScenePerformanceManager::Instance()) manager->AddScenePerformance(*this);
}

void ScenePerformance::OnDisable() {
    // Not through `Instance`, which would make a manager in the middle of an unload.
    if (const auto& manager = ScenePerformanceManager::s_Instance) manager->DelScenePerformance(*this);
}

ScenePerformanceManager* ScenePerformanceManager::Instance() {
    if (!Application::IsPlaying()) return nullptr;
    if (!s_Instance) s_Instance = SceneObject::FindAny<ScenePerformanceManager>();
    if (!s_Instance) {
        SceneObject& object = SceneObject::Create("ScenePerformanceManager");
        object.KeepAcrossScenes();
        // The manager is stored before the default settings are added, because their `OnEnable`
        // calls `Instance` again and has to find it.
        s_Instance = object.AddComponent<ScenePerformanceManager>();
        s_Instance->m_DefaultScenePerformance = object.AddComponent<ScenePerformance>();
    }
    return s_Instance.Get();
}

void ScenePerformanceManager::DelScenePerformance(ScenePerformance& settings) {
    // Settings that are enabled again are appended at the end, so they then rank behind those that
    // stayed enabled.
    std::erase(m_ScenePerformances, &settings);
}

ScenePerformance* ScenePerformanceManager::GetActiveScenePerformance() const {
    for (const Ref<ScenePerformance>& settings : m_ScenePerformances) {
        // The defaults register through `OnEnable` like any other settings. Without this exclusion
        // they could come first in the list and hide the scene's own.
        if (settings && settings != m_DefaultScenePerformance && settings->IsActiveAndEnabled()) return settings.Get();
    }
    return m_DefaultScenePerformance.Get();
}

void ScenePerformanceManager::SetActiveScenePerformanceParams(float shadowDistance) {
    ScenePerformance* active = GetActiveScenePerformance();
    if (!active) return;
    // The original is saved only when the override moves to other settings. From 50, overriding
    // with 20 and then 30 still keeps 50 for the reset. If another scene has become active, the
    // earlier settings get their distance back first.
    if (m_Overridden != active) {
        ResetActiveScenePerformanceParams();
        m_Overridden = active;
        m_LastShadowDistance = active->m_ShadowDistance;
    }
    active->m_ShadowDistance = shadowDistance;
}

void ScenePerformanceManager::ResetActiveScenePerformanceParams() {
    // Restores the settings that were overridden, even if others are active by now. Clearing the
    // reference makes a second reset do nothing.
    if (m_Overridden) m_Overridden->m_ShadowDistance = m_LastShadowDistance;
    m_Overridden = nullptr;
}

std::vector<std::string> ScenePerformanceManager::CollectUsingPostProcess() const {
    const ScenePerformance* active = GetActiveScenePerformance();
    return active ? active->waterCausticsSettings.postProcess : std::vector<std::string>();
}

void ScenePerformanceManager::Update() {
    const ScenePerformance* active = GetActiveScenePerformance();
    if (!active) return;

    PipelineSettings& pipeline = Quality::Pipeline();
    // Being rewritten in every frame, these four fields lose any value set on the pipeline
    // directly. A lasting change has to go through the active settings.
    pipeline.shadowDistance = active->m_ShadowDistance;
    // The scene's own `m_ShadowCascades` is left untouched, so it applies again once the quality
    // is back at 0.
    pipeline.shadowCascades = RenderQuality::ShadowQuality() > 0 ? ShadowCascades::None : active->m_ShadowCascades;
    pipeline.shadowDepthBias = active->m_ShadowDepthBias;
    pipeline.shadowNormalBias = active->m_ShadowNormalBias;

    if (active->waterCausticsSettings.isDirty) active->waterCausticsSettings.Apply();
}

}  // namespace noxa
