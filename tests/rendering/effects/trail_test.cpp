/*
 * Runs trail effects in small scenes and judges them by drawn pixels, by the points held in line
 * renderers and by the objects still alive. Each test builds its scene, advances it with Step and
 * then reads the state, so the step counts are part of what is tested. Merging or lengthening
 * steps moves the moment at which a fade or a lifetime is sampled.
 */
#include "effect_test.h"
#include "engine/anim/skinned_mesh_renderer.h"
#include "engine/gfx/renderers/line_renderer.h"
#include "engine/particles/particle_system.h"
#include "rendering/effects/afterimages.h"
#include "rendering/effects/noise_trail.h"

namespace noxa::test {
namespace {

using Trails = EffectTest;

TEST_F(Trails, AfterimagesStayBehindFadeAndGoWithTheirModel) {
    OpenScreen(64, 64);
    SceneObject& model = SpawnModel("white");
    Shader::Find("Custom/Toon/Basic Replace");
    Step();
    // Taken after the shader lookup and before the component exists, so equality at the end means
    // that the trail left no objects of its own behind.
    const size_t objects = ObjectTable::LiveCount();
    auto& trail = model.AddComponent<CanYing>();
    model.GetTransform().SetPosition({-1, 0, 0});
    Step(2);
    model.GetTransform().SetPosition({1, 0, 0});
    Step();
    // The model now stands at x = 1, so this pixel, where x = -1 falls, holds just the image left
    // there, partly faded.
    EXPECT_THAT(PixelAt(16, 32).b, testing::AllOf(testing::Gt(60), testing::Lt(160)));
    Step(10);
    EXPECT_THAT(PixelAt(16, 32), IsColor(0, 0, 0));

    trail.InitCanYingMgr(0, nullptr);
    Step(2);
    trail.InitCanYingMgr(3, model.GetComponent<Renderer>()->SharedMaterial());
    Step();
    trail.Destroy();
    Step(12);
    EXPECT_EQ(ObjectTable::LiveCount(), objects);
}

TEST_F(Trails, ANoiseTrailSinksSmoothsAndDestroysItselfWhenSpent) {
    const Ref<SceneObject> object = Spawn(R"({"components": [{"type": "LineRenderer"}, {"type": "NoxaTrailRendererNoise",
        "Amplitude": 0, "AutodestructWhenNotActive": true, "TotalLifeTime": 0.5}]})");
    auto& line = *object->GetComponent<LineRenderer>();
    auto& noise = *object->GetComponent<NoxaTrailRendererNoise>();
    for (const float x : {0.f, 1.f, 2.f}) {
        object->GetTransform().SetPosition({x, 0, 0});
        Step(1, 0.1);
    }
    ASSERT_EQ(line.PositionCount(), 2);
    // Amplitude is 0, so the drop of 0.2 comes from sinking alone and not from noise.
    EXPECT_THAT(line.GetPosition(1), IsAt({1, -0.2f, 0}));
    noise.SmoothCurves = true;
    Step(1, 0.1);
    EXPECT_EQ(line.PositionCount(), 4);

    noise.IsActive = false;
    // Ten steps make 1.0 s and five more make 1.5 s, so the object must go between those two
    // times, not as soon as TotalLifeTime has passed.
    Step(10, 0.1);
    EXPECT_TRUE(object);
    Step(5, 0.1);
    EXPECT_FALSE(object);
}

TEST_F(Trails, EachParticleKeepsOneTrailWhoseTintDoesNotCompound) {
    LoadSkill("holder", "Nova");
    SceneObject& emitter = Spawn(R"({"components": [{"type": "NoxaParticleTrails", "TrailTemplate": "Streak@effect/skills"},
        {"type": "ParticleSystem", "main": {"startLifetime": 0.5, "startColor": "#808080"}, "emission": {"enabled": false}}]})");
    emitter.GetComponent<ParticleSystem>()->Emit(5);
    Step(10);
    const auto lines = emitter.GetComponentsInChildren<LineRenderer>();
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_GT(lines[0]->PositionCount(), 4);
    // The particle's grey may be applied once only: a second multiplication would give 128 * 128 /
    // 255 = 64, which is 40 in hex.
    EXPECT_EQ(lines[0]->startColor.ToHtml(), "808080FF");
    Step(30);
    EXPECT_EQ(emitter.GetTransform().ChildCount(), 0);
}

TEST_F(Trails, ALineRunsThroughItsLiveTargets) {
    SceneObject& object = Spawn(R"({"components": [{"type": "LineRenderer"}, {"type": "LineEffectTarget"}]})");
    SetGlobal("line", ToValue(object.GetComponent("LineEffectTarget")));
    SetGlobal("camera", ToValue(camera));
    // Slots 0 and 2 stay empty and give no point, so slot 1, the object itself, comes first in the
    // line and slot 3, the camera, second.
    RunLua("line:SetTarget(camera, 3) line:SetTarget(line.sceneObject, 1)");
    EXPECT_NE(LuaError("line:SetTarget(camera, -1)"), "");
    Step();
    const auto& line = *object.GetComponent<LineRenderer>();
    ASSERT_EQ(line.PositionCount(), 2);
    EXPECT_THAT(line.GetPosition(1), IsAt({0, 0, -5}));
    RunLua("line.enabled = false");
    EXPECT_EQ(line.PositionCount(), 0);
    EXPECT_FALSE(Eval<bool>("line:CheckNeedExpand(3)"));
}

}  // namespace
}  // namespace noxa::test
