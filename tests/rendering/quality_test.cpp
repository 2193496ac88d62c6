/*
 * Checks that quality choices reach what is drawn: shader tiers, effect levels, engine switches,
 * per-scene shadow settings and the camera's own switches. Most tests set a value from Lua or on a
 * component, step or draw a frame, and then read a pixel, a pipeline field or a shader keyword.
 * The managers and the pipeline settings are shared state, so the tests that override a value also
 * follow how it is put back.
 */
#include "engine/gfx/lighting/light.h"
#include "engine/scene/scene.h"
#include "rendering/cameras/camera_effect.h"
#include "rendering/quality/effect_lod.h"
#include "rendering/quality/render_quality.h"
#include "rendering/quality/scene_performance.h"
#include "rendering/quality/shader_manager.h"
#include "support/rendering/render_test.h"

namespace noxa::test {
namespace {

using QualityTest = RenderTest;

TEST_F(QualityTest, ChangingTheTierSwapsTheSharedShaderAndKeepsItsValues) {
    Material& stone = SampleMaterial(kProp, kRed);
    auto& follower = AddQuad(stone).Owner().AddComponent<AutoChangeMaterial>();
    follower.mat = stone;
    // The code is written by hand here instead of coming from InitShaderHashCode, and the tier
    // changes must work all the same.
    follower.nowShaderHashCode = 1234;
    // Only the high tier shows the snow.
    Shader::Globals().SetVector("g_weatherInfo", {0, 1, 1, 1});
    follower.GetTransform().SetEulerAngles({90, 0, 0});
    LookDown(1);
    EXPECT_EQ(Eval<int>("ShaderManager.renderQuality"), 0);
    EXPECT_THAT(Draw(), IsColor(237, 242, 255));

    // Tier 1 has no snow, so the red shows, which proves that the colour was carried over to the
    // other shader.
    RunLua("ShaderManager.Instance:ChangeAllQuality(1)");
    EXPECT_THAT(Draw(), IsColor(255, 0, 0));
    RunLua("ShaderManager.Instance:ChangeAllQuality(5)");
    EXPECT_EQ(stone.GetShader()->Name(), "QLV_Shaders/Scene/WuJian/WuJian Lit(VF)");
    // Tier 3 shows the snow again, just as tier 0 did at the start.
    RunLua("ShaderManager.Instance:ChangeAllQuality(3)");
    EXPECT_THAT(Draw(), IsColor(237, 242, 255));
}

TEST_F(QualityTest, AMissingShaderLeavesAnEmptyPlaceSoThatFamiliesStayAligned) {
    // Shaders of one family share an index across the tier lists. The failed "Gone" still takes a
    // place in the low list, opposite "Builtin/Lit", so "Builtin/Unlit" lands opposite
    // "Builtin/Particle". The count of 4 includes the empty place.
    RunLua(R"(
        tiers = ShaderManager.Instance
        assert(not tiers:AddLowShader("Gone") and tiers:AddHighShader("Builtin/Lit"))
        tiers:AddShader(tiers.lowShaderArr, tiers.lowShaderHashArr, Engine.Shader.Find("Builtin/Unlit"))
        assert(tiers:AddHighShader("Builtin/Particle") and tiers.lowShaderArr.Count == 4))");
    EXPECT_TRUE(log.TakeError("AddLowShader fail, shaderName = Gone"));

    Material &lit = MaterialOf("Lit"), &particle = MaterialOf("Particle");
    for (Material* material : {&lit, &particle}) {
        AddQuad(*material).Owner().AddComponent<AutoChangeMaterial>().InitShaderHashCode();
    }
    RunLua("tiers:ChangeAllQuality(1)");
    // The low place for this family is empty, so the material keeps its shader. Without that
    // place, "Builtin/Unlit" would have moved up and been given to this one.
    EXPECT_EQ(lit.GetShader()->Name(), "Builtin/Lit");
    EXPECT_EQ(particle.GetShader()->Name(), "Builtin/Unlit");
}

TEST_F(QualityTest, TheEffectLevelDecidesWhichChildrenAnEffectShows) {
    AddNew<EffectLodManager>();
    SceneObject& effect = Spawn(R"({"name": "Effect", "children": [{"name": "A"}, {"name": "B"}, {"name": "C"}],
        "components": [{"type": "EffectLodAgent", "_lod1": "#A", "_lod2": "#B", "_niuQu": "#C"}]})");
    // Each case gives the level, the distortion switch and the children that should show. Level 1
    // shows none, 2 adds A and 3 adds B; C also needs distortion. Level 0 shows as much as 3.
    const std::tuple<int, const char*, const char*> cases[] = {
        {1, "true", ""}, {2, "true", "A"}, {3, "false", "AB"}, {3, "true", "ABC"}, {0, "true", "ABC"}};
    for (const auto& [level, distorts, expected] : cases) {
        RunLua(Format("local m = EffectLodManager.Instance; m._lodLevel = {0}; m._isUseDistort = {1}", level, distorts));
        // Switching the effect off and on makes the agent read the level that was just set.
        effect.SetActive(false);
        effect.SetActive(true);
        std::string shown;
        for (const Transform* child : effect.GetTransform().Children()) {
            if (child->Owner().ActiveSelf()) shown += child->Name();
        }
        EXPECT_EQ(shown, expected) << level;
    }
}

TEST_F(QualityTest, TheSwitchesReachTheEngine) {
    RunLua(R"(
        local quality = NOXA.RenderQuality
        quality.QualityLevel, quality.TargetFrameRate = 0, 45
        quality.TextureQuality, quality.ScreenResolution = 1, 0.125)");
    EXPECT_EQ(Application::TargetFrameRate(), 45);
    EXPECT_EQ(Quality::PixelLightCount(), 0);
    EXPECT_EQ(Quality::TextureLimit(), 1);

    AddQuad(MaterialOf("Unlit"));
    // At an eighth of the resolution the quad's edge at 0.5 is spread over several screen pixels,
    // so a point just inside it is grey instead of having the full colour.
    EXPECT_THAT(Draw({0.48f, 0}), IsColor(140, 140, 140, 40)) << "an edge of a picture that was stretched";
}

TEST_F(QualityTest, TheFirstEnabledSceneSettingsReachThePipeline) {
    auto &first = AddNew<ScenePerformance>(), &second = AddNew<ScenePerformance>();
    first.m_ShadowDistance = 10;
    first.m_ShadowCascades = ShadowCascades::Four;
    first.waterCausticsSettings.enabled = true;
    second.m_ShadowDistance = 20;
    // Both components are enabled, and the values of the one added first win over the 20 of the
    // second.
    Step();
    const PipelineSettings& pipeline = Quality::Pipeline();
    EXPECT_EQ(pipeline.shadowDistance, 10);
    EXPECT_EQ(pipeline.shadowCascades, ShadowCascades::Four);
    EXPECT_TRUE(Shader::GlobalKeywords().Contains("_WATERCAUSTICS"));

    // The player's shadow quality overrides the four cascades that the scene still asks for.
    RenderQuality::SetShadowQuality(1);
    Step();
    EXPECT_EQ(pipeline.shadowCascades, ShadowCascades::None);

    // With the first disabled, the second's distance takes effect and the caustics keyword is
    // withdrawn. Once both are disabled, the pipeline returns to its own 50.
    first.SetEnabled(false);
    Step();
    EXPECT_EQ(pipeline.shadowDistance, 20);
    EXPECT_FALSE(Shader::GlobalKeywords().Contains("_WATERCAUSTICS"));
    second.SetEnabled(false);
    Step();
    EXPECT_EQ(pipeline.shadowDistance, 50);
}

TEST_F(QualityTest, AnOverriddenShadowDistanceGoesBackOnlyToItsOwnScene) {
    auto& town = AddNew<ScenePerformance>();
    town.m_ShadowDistance = 10;
    ScenePerformanceManager& manager = *ScenePerformanceManager::Instance();
    // Nothing has been overridden yet, so this reset must leave the 10 alone.
    manager.ResetActiveScenePerformanceParams();
    manager.SetActiveScenePerformanceParams(4);
    // A second override must not replace the remembered value. If it stored the 4 left by the
    // first, the reset below would give 4 instead of 10.
    manager.SetActiveScenePerformanceParams(5);
    EXPECT_EQ(town.m_ShadowDistance, 5);
    manager.ResetActiveScenePerformanceParams();
    EXPECT_EQ(town.m_ShadowDistance, 10);

    manager.SetActiveScenePerformanceParams(4);
    // The town goes away while its override is still in force. Its remembered 10 must not be
    // written to the field scene's settings, which keep their 80.
    Scenes::Open("Field", LoadSceneMode::Single);
    auto& field = AddNew<ScenePerformance>();
    field.m_ShadowDistance = 80;
    manager.ResetActiveScenePerformanceParams();
    EXPECT_EQ(field.m_ShadowDistance, 80);
}

TEST_F(QualityTest, AManagerOfTheSceneWithoutAnySettingsChangesNothing) {
    Quality::Pipeline().shadowDistance = 7;
    auto& own = AddNew<ScenePerformanceManager>();
    // The rest would prove nothing about this component if Instance returned another manager.
    ASSERT_EQ(ScenePerformanceManager::Instance(), &own);
    own.SetActiveScenePerformanceParams(4);
    Step(2);
    EXPECT_EQ(Quality::Pipeline().shadowDistance, 7);
}

TEST_F(QualityTest, ScriptsSwitchTheSceneCamera) {
    AddQuad(MaterialOf("Unlit", kRed));
    auto& effect = AddNew<CameraEffect>();
    effect._sceneCamera = camera;
    SetGlobal("effect", effect);
    // The blur is enabled but _uiBlurState is not yet set, so the culling mask call leaves the
    // scene visible. Once the state is true, the same call blanks the camera.
    RunLua(R"(effect:InitSMAA(); effect:SetUIBlurEnable(true); effect:DelaySetCullingMaskOfCamera()
              effect:SetMSAAState(false); effect:UpdateCameraMSAAState())");
    EXPECT_FALSE(camera.allowMsaa);
    EXPECT_THAT(Draw(), IsColor(255, 0, 0));
    RunLua("effect._uiBlurState = true; effect:DelaySetCullingMaskOfCamera()");
    EXPECT_THAT(Draw(), IsColor(0, 0, 0));
}

}  // namespace

}  // namespace noxa::test
