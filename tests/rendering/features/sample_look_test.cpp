/*
 * Draws one larger scene with sky, fog, shadows, bloom, a flare, a mirror floor and a blurred
 * panel together, keeps a screenshot and checks a few pixels that show the features working side
 * by side.
 */
#include "engine/gfx/lighting/scene_lighting.h"
#include "rendering/features/interface_stage.h"
#include "rendering/features/mirror_feature.h"
#include "rendering/features/ui_blur.h"

namespace noxa::test {
namespace {

using SampleLookTest = InterfaceStageTest;

TEST_F(SampleLookTest, AllFeaturesOfTheSamplesPipelineDrawInOneFrame) {
    Screen::SetResolution(640, 360);
    camera.orthographic = false;
    camera.clearMode = ClearMode::Skybox;
    camera.GetTransform().SetPosition({0, 2.5f, -9});
    camera.GetTransform().LookAt({0, 1.5f, 0});
    // No controller switches post-processing on here, so the bloom in the volume depends on this
    // flag.
    camera.Data().renderPostProcessing = true;
    SceneLighting::Current().ambientSkyColor = {0.4f, 0.43f, 0.5f};
    SceneLighting::Current().skybox = SampleMaterial("NoxaShader/Scene/Sky");
    Spawn(R"({"name": "Directional light", "rotation": [18, 208, 0], "components": [
        {"type": "Light", "lightType": "Directional", "color": "#FFF0D8", "shadows": "Soft"},
        {"type": "LensFlareForPipeline", "m_Flare": "rendering/sun_flare@resources", "m_Directional": true, "m_FadeSpeed": 100},
        {"type": "ShaderVariableManager", "_fogColor": "#C0D6EA", "_skyboxFogColor": "#C0D6EA", "g_fogInfo": [0, 90, 5, 30]},
        {"type": "SetShadowInfo", "yPos": 0, "xDir": -0.5, "zDir": -0.9},
        {"type": "Volume", "sharedProfile": {"type": "VolumeProfile", "components": [
            {"type": "Bloom", "intensity": 1, "threshold": 0.5}, {"type": "SceneBloom"}]}}]})");

    MeshRenderer& floor = AddShape(Primitive::Plane, SampleMaterial(kGround, {0.5f, 0.55f, 0.5f}), {}, 30);
    // The floor is only a partial mirror, so the reflected capsule is mixed with its grey green.
    // That is why the check below compares red with green instead of expecting an exact colour.
    floor.SharedMaterial()->SetFloat("_Reflectivity", 0.35f);
    floor.Owner().AddComponent<MirrorReflection>().m_Renderers = {floor};
    for (const float z : {2, 12, 30, 60}) {
        // Four units tall and centred at y = 2, the pillars stand on the floor at growing
        // distances, which lets the fog show by degrees.
        AddShape(Primitive::Cube, SampleMaterial(kProp, {0.8f, 0.6f, 0.4f}), {-5, 2, z})
            .GetTransform()
            .SetLocalScale({1, 4, 1});
    }
    AddShape(Primitive::Capsule, SampleMaterial(kActor, kRed), {0, 1, -2}).shadowCastingMode = ShadowCastingMode::Off;
    Material& spark = SampleMaterial("NoxaShader/Effect/Glow");
    spark.SetMainTexture(Bundle::Resources()->Load<Texture2D>("rendering/spark"));
    AddQuad(spark, {-2, 1.5f, -2}, 1.5f);
    // The canvas counts in pixels, so 440 + 200 = 640 puts the panel in the lower right corner of
    // the screen set above.
    RawImage& panel = AddGraphic<RawImage>({440, 0, 200, 112}, {0.7f, 0.7f, 0.8f});
    panel.SetMaterial(SampleMaterial("Noxa/UI/BlurBack"));
    panel.Owner().AddComponent<UIBlurBack>();
    // The panel's blur settles over ten frames, so fewer steps would capture an unfinished
    // picture.
    Step(11);
    KeepScreenshot("render_features");

    // The capsule stands at y = 1, so its mirror image is looked for at y = -1.
    const Color32 reflected = Seen3D({0, -1, -2});
    EXPECT_GT(reflected.r, reflected.g + 10);
    // Far out on the floor the fog covers everything: the expected colour is #C0D6EA, or 192, 214,
    // 234.
    EXPECT_THAT(Seen3D({0, 0, 120}), IsColor(192, 214, 234, 20));
    EXPECT_EQ(RenderTexture::TemporariesOnLoan(), 1) << "only the blurred picture outlasts the frame";
}

}  // namespace

}  // namespace noxa::test
