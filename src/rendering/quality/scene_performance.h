#pragma once

#include "engine/gfx/pipeline/quality.h"
#include "engine/gfx/resources/texture.h"
#include "engine/scene/component.h"

namespace noxa {

/// A group of a scene's render settings.
struct ScenePerformanceBlock {
    static void Describe(TypeBuilder<ScenePerformanceBlock>& type);

    bool IsDirtyAndEnabled() const { return isDirty && enabled; }

    bool enabled = false;
    std::vector<std::string> postProcess;  ///< The names of the effects that it uses.
    /// Nothing clears it: being applied in every frame is how a change of scene takes effect.
    bool isDirty = true;
};

struct WaterCausticsSettings final : ScenePerformanceBlock {
    static void Describe(TypeBuilder<WaterCausticsSettings>& type);

    /// Sets the global keyword and values, or clears them unless it is enabled.
    void Apply() const;

    Color color = Color::white;
    Ref<Texture2D> texture;
    float colorScale = 1;
    float disturbanceTiling = 1;
    float disturbanceSpeed = 0.1f;
    float disturbanceStrength = 0.1f;
};

/// A scene's shadow and water settings. Of several, the one that was enabled first counts.
class ScenePerformance final : public Component {
public:
    static void Describe(TypeBuilder<ScenePerformance>& type);

    void SetDistance(float distance) { m_ShadowDistance = distance; }
    /// Back to the distance that it started with.
    void RecoverDefaultDistance() { m_ShadowDistance = defaultShadowDistance; }

    float m_ShadowDistance = 50;
    ShadowCascades m_ShadowCascades = ShadowCascades::None;
    float m_ShadowDepthBias = 1;
    float m_ShadowNormalBias = 1;
    float defaultShadowDistance = 0;
    WaterCausticsSettings waterCausticsSettings;

private:
    void Start() override { defaultShadowDistance = m_ShadowDistance; }
    void OnEnable() override;
    void OnDisable() override;
};

/// Hands the active scene's settings to the pipeline and the shaders in every frame.
class ScenePerformanceManager final : public Component {
public:
    /// One of the loaded scenes, or else a new one with default settings. Null once the application quits.
    static ScenePerformanceManager* Instance();

    void AddScenePerformance(ScenePerformance& settings) { m_ScenePerformances.emplace_back(settings); }
    void DelScenePerformance(ScenePerformance& settings);
    /// Null only for a manager that came with a scene, since that has no defaults.
    ScenePerformance* GetActiveScenePerformance() const;

    /// Overrides the active settings' shadow distance until the reset, which gives those settings their own back.
    void SetActiveScenePerformanceParams(float shadowDistance);
    void ResetActiveScenePerformanceParams();

    std::vector<std::string> CollectUsingPostProcess() const;

private:
    friend class ScenePerformance;

    void Update() override;

    static inline Ref<ScenePerformanceManager> s_Instance;

    Ref<ScenePerformance> m_DefaultScenePerformance;
    std::vector<Ref<ScenePerformance>> m_ScenePerformances;
    Ref<ScenePerformance> m_Overridden;
    float m_LastShadowDistance = 0;
};

}  // namespace noxa
