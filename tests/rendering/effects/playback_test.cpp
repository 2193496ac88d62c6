/*
 * Runs the components that start, pause, move, sort and clean up effects, each spawned from a
 * short JSON description and then stepped by frames or by chosen times. Several act on other
 * objects named with "#", so the description has to contain those objects too. The expected values
 * follow from the numbers in the JSON and the time stepped. Where an object may be destroyed
 * during a test, it is held by Ref, which can be tested afterwards, and not by a plain reference.
 */
#include "rendering/effects/playback.h"

#include "effect_test.h"
#include "engine/anim/animator.h"
#include "engine/input/input.h"
#include "engine/particles/particle_system.h"
#include "rendering/effects/model_effect_node.h"
#include "rendering/effects/movers.h"
#include "rendering/effects/scene_helpers.h"
#include "rendering/effects/sorting.h"
#include "rendering/quality/effect_lod.h"
#include "resources/base/loader_settings.h"

namespace noxa::test {
namespace {

using Playback = EffectTest;

// The path is in mixed case while the bundle is looked up as effect/skills, so the node has to
// match it regardless of case.
constexpr const char* kNode =
    R"({"components": [{"type": "NoxaModelEffectNode", "m_ABPath": "Effect/Skills", "m_ABName": "Aura", "m_LocalScale": 2}]})";

TEST_F(Playback, AModelsEffectFollowsTheLevelAndGivesItsAssetBack) {
    // A delay of one frame lets the unloading at the end of the test happen soon after the node is
    // gone.
    LoaderSettings::Get().bundleUnloadDelayFrame = 1;
    auto& manager = SceneObject::Create().AddComponent<EffectLodManager>();
    auto& node = *Spawn(kNode).GetComponent<NoxaModelEffectNode>();
    Step(5);
    // At the manager's starting level the node must not even load its bundle.
    EXPECT_FALSE(Bundle::Find("effect/skills"));

    manager._lodLevel = 2;
    // This second node is gone before its effect can arrive. The particle system count further
    // down shows that no orphan was left behind.
    Spawn(kNode).DestroyImmediate();
    StepUntil([&] { return node.EffectInstance(); });
    const Ref<SceneObject> effect = node.EffectInstance();
    EXPECT_EQ(effect->Layer(), Layers::NameToLayer("Player"));
    EXPECT_EQ(effect->GetTransform().LocalScale(), Vector3(2));
    // Changing the level switches the existing instance off and on; it is not loaded again. The
    // loop ends on level 2, so the effect is active when the particle systems are counted.
    for (const int level : {1, 2}) {
        manager._lodLevel = level;
        Step();
        EXPECT_EQ(effect->ActiveSelf(), level == 2);
    }
    EXPECT_EQ(SceneObject::FindAll<ParticleSystem>().size(), 1u);

    node.Owner().Destroy();
    StepUntil([] { return !Bundle::Find("effect/skills"); });
}

TEST_F(Playback, PausingByIdFreezesAnEffectAndItsSuccessor) {
    for (const char* line : {"_添加---7", "????????_", "特效：7"}) log.IgnoreErrors(line);
    // The second round spawns a new effect under the same id 7, which must answer to the calls
    // although its predecessor was destroyed.
    for (int life = 0; life < 2; ++life) {
        SceneObject& effect = Spawn(R"({"components": [{"type": "Animator", "speed": 2}, {"type": "ParticleSystem"},
            {"type": "EffectStop", "effectID": 7}]})");
        const auto oldestAge = [&] { return effect.GetComponent<ParticleSystem>()->Particles().front().age; };
        // Gives the system time to emit, since oldestAge takes the front of the particle list and
        // needs at least one.
        Step(9);
        effect.GetComponent<Animator>()->speed = 5;
        // Both script names must reach the same manager. Id 8 belongs to no effect here and has to
        // be harmless.
        RunLua("EffectOperAbout.EffectStopManager.StopEffect(7) EffectStopManager.StopEffect(8)");
        const float age = oldestAge();
        Step(3);
        EXPECT_EQ(oldestAge(), age);
        EXPECT_EQ(effect.GetComponent<Animator>()->speed, 0);
        RunLua("EffectStopManager.PlayEffect(7)");
        Step();
        EXPECT_GT(oldestAge(), age);
        // Resuming restores 2, the speed the animator was spawned with, and not the 5 set just
        // before the pause.
        EXPECT_EQ(effect.GetComponent<Animator>()->speed, 2);
        // Destroyed at once, so that id 7 is free before the next round spawns its effect.
        effect.DestroyImmediate();
    }
}

TEST_F(Playback, TimersAndSwitchesReachTheAnimator) {
    // The controller has one state and no transitions, so nothing consumes the attack02 trigger
    // and GetBool can still read it.
    SceneObject& effect = Spawn(R"({"name": "E", "components": [
        {"type": "Animator", "controller": {"states": [{"name": "idle"}], "parameters": [["Play", "Bool"], ["attack02", "Trigger"]]}},
        {"type": "PlayStopAni", "ani": "#E", "setDelayTime": 0.5}, {"type": "DoSpecialAnimation", "trigger_01": true}],
        "children": [{"active": false, "components": [{"type": "ParticleSystem"}]}]})");
    const Animator& animator = *effect.GetComponent<Animator>();
    effect.GetComponent<PlayStopAni>()->StartEndEffect(Eval<Function>("function(word) ended = word end"), "done");
    // The time goes 0.4, 1.2, 1.6. At 0.4 the delay of 0.5 is not yet over, so Play is still
    // false. At 1.2 Play is set but the callback has not run; by 1.6 it has received its word.
    Step(1, 0.4);
    EXPECT_TRUE(animator.GetBool("attack02") && !animator.GetBool("Play"));
    Step(2, 0.4);
    EXPECT_TRUE(animator.GetBool("Play") && Eval<bool>("ended == nil"));
    Step(1, 0.4);
    EXPECT_EQ(Eval<std::string>("ended"), "done");

    RunLua("ParticleHelper.StopEmission(Engine.SceneObject.Find('E').transform)");
    // The particle system sits on an inactive child, which StopEmission must reach as well.
    EXPECT_FALSE(effect.GetComponentInChildren<ParticleSystem>(Inactive::Include)->emission.enabled);
}

TEST_F(Playback, MaterialComponentsWorkOnTheRightCopies) {
    SceneObject& object = Spawn(
        R"({"name": "M", "components": [{"type": "MeshRenderer", "sharedMaterials": ["builtin:DefaultMaterial", {}]},
        {"type": "NoxaMaterialColorModify", "_color": "red"}, {"type": "NoxaUVScroll"}, {"type": "MeshEffect"},
        {"type": "NoxaUVCurve", "_useVCurve": false, "_uCurve": {"keys": [[0, 0, 0, 2], [1, 2, 2, 0]]}},
        {"type": "SetMeshSortingOrder", "order": 4}, {"type": "ParticleOrder", "_renderList": ["#M", "#M"], "_queueList": [9]},
        {"type": "MaterialEffectRes", "materials": [null, "builtin:DefaultMaterial"]}]})");
    auto& renderer = *object.GetComponent<Renderer>();
    // The U curve rises by 2 per second and repeats each second, so 2.25 seconds wrap to 0.25 and
    // give 0.5. The V curve is switched off, so the scroll's 2.25 stays in V.
    Step(1, 2.25);
    EXPECT_THAT(Vector3(renderer.SharedMaterial()->MainTextureOffset(), 0), IsAt({0.5f, 2.25f, 0}));
    EXPECT_EQ(renderer.SharedMaterial()->MainColor().g, 0);
    // The object was spawned with the built-in default material. Its green must still be 1, so the
    // red tint went into a copy.
    EXPECT_EQ(Material::Default().MainColor().g, 1);
    EXPECT_EQ(renderer.sortingOrder, 4);
    // Overrides the 4 from SetMeshSortingOrder. The list names the renderer twice but holds one
    // queue number, and the renderer must keep that 9.
    object.GetComponent<ParticleOrder>()->UpdateQueue();
    EXPECT_EQ(renderer.sortingOrder, 9);

    RunLua(R"(local m = Engine.SceneObject.Find("M")
              effect, list = m:GetComponent(MeshEffect), m:GetComponent(MaterialEffectRes)
              effect:Resize(2))");
    EXPECT_FALSE(renderer.SharedMaterials()[1]);
    // Indexes count from 0: index 1 is the default material, slot 1 is the one Resize has emptied,
    // and index 2 is past the end and gives nil. The search by name has to get past the null entry
    // at index 0.
    RunLua("effect:InitByMat(list:GetMateral(list:GetSpriteByIndex(1).name), 1) assert(not list:GetSpriteByIndex(2))");
    // Compared by address: the slot holds the default material itself, not a copy.
    EXPECT_TRUE(renderer.SharedMaterials()[1] == &Material::Default());
    EXPECT_TRUE(log.TakeError("M"));
}

TEST_F(Playback, MoversFollowTheirFormulas) {
    SceneObject& root = Spawn(R"({"name": "R", "children": [{"name": "Thrown"},
        {"name": "Moon", "position": [1, 0, 0], "components": [{"type": "MeshRenderer"},
            {"type": "ModelAroundComponent", "_delay": 0.4, "_rotateAxis": [0, 2, 0], "_rotateSpeed": 180, "_radius": 3}]},
        {"name": "Eye", "components": [{"type": "AlwaysLookAt", "target": [4, 0, 0]}]}]})");
    const auto part = [&](const char* name) -> Transform& { return *root.GetTransform().Find(name); };
    RunLua("Util.SimulateGravity(Engine.SceneObject.Find('Thrown'), 0.9)");
    // Moon's delay of 0.4 runs out within this step, yet its renderer is still off at the end of
    // it.
    Step(1, 0.5);
    EXPECT_THAT(part("Thrown").Position(), IsAt({0, 4.2f, 0}));
    EXPECT_THAT(part("Eye").Forward(), IsAt({1, 0, 0}));
    EXPECT_FALSE(part("Moon").Owner().GetComponent<Renderer>()->Enabled());
    Step(1, 0.5);
    // Half a second at 180 degrees per second is a quarter turn, from the x axis to minus z. The
    // axis of length 2 does not change the angle. The distance has grown from 1 to 2, on its way
    // to the radius of 3.
    EXPECT_THAT(part("Moon").Position(), IsAt({0, 0, -2}));
    // By one second the throw is over: the object is back where it started and its
    // GravitySimulation has been removed.
    EXPECT_THAT(part("Thrown").Position(), IsAt({}));
    EXPECT_FALSE(part("Thrown").Owner().GetComponent<GravitySimulation>());
}

TEST_F(Playback, ParallaxShiftsPanelsByDepthWithinItsLimits) {
    // Posted and stepped before the views exist, so the reading is already in place when they
    // start.
    Input::Post(GyroscopeEvent{{0, -3, 0}});
    Step();
    SceneObject& view =
        Spawn(R"({"components": [{"type": "VRSimulation", "moveSpeed": 1, "allPanels": ["#Near", "#Far"]}],
        "children": [{"name": "Near", "position": [0, 0, 5]}, {"name": "Far", "position": [0, 0, 10]}]})");
    SceneObject& flat =
        Spawn(R"({"components": [{"type": "VRSimulation", "allPanels": ["#P"]}], "children": [{"name": "P"}]})");
    Step(3);
    // Far lies twice as deep as Near and shifts four times as much, 5 against 1.25. Depth itself
    // is unchanged.
    EXPECT_THAT(view.GetTransform().Find("Near")->Position(), IsAt({1.25f, 0, 5}));
    EXPECT_THAT(view.GetTransform().Find("Far")->Position(), IsAt({5, 0, 10}));
    // A panel at depth 0 does not shift at all.
    EXPECT_THAT(flat.GetTransform().Find("P")->Position(), IsAt({}));
}

TEST_F(Playback, SceneHelpersLookAfterTheirObjects) {
    OpenScreen(64, 64);
    // The fixture's black camera would also draw to the screen, so it is switched off to leave the
    // picture to the camera spawned below.
    camera->SetActive(false);
    const char* unique = R"({"components": [{"type": "GOMutex", "mutexKey": "one"}]})";
    const Ref<SceneObject> first = Spawn(unique);
    const Ref<SceneObject> second = Spawn(unique);
    SceneObject& water =
        Spawn(R"({"name": "W", "position": [1, 2, 3], "components": [{"type": "MeshRenderer", "sharedMaterials": [{}]},
        {"type": "ReflectionProbe", "size": [2, 2, 2]}, {"type": "WaterReflection", "waterPanel": "#W"}]})");
    Spawn(R"({"components": [{"type": "Camera"}, {"type": "ScreenRepresent", "_renderCamera": "#Source"}],
        "children": [{"name": "Source", "components": [{"type": "Camera", "clearMode": "SolidColor", "backgroundColor": "lime"}]}]})");
    Step();
    // Both objects use the key "one": the earlier one stays, and the later one is destroyed, which
    // empties its Ref.
    EXPECT_TRUE(first && !second);
    // The lower corner of the probe's box is its position minus half its size: (1, 2, 3) - (1, 1,
    // 1) = (0, 1, 2).
    EXPECT_THAT(Vector3(water.GetComponent<Renderer>()->SharedMaterial()->GetVector("_BBoxMin")), IsAt({0, 1, 2}));
    // Lime is the background of the Source camera, so its picture has reached the screen through
    // ScreenRepresent.
    EXPECT_THAT(PixelAt(9, 9), IsColor(0, 255, 0));
}

}  // namespace
}  // namespace noxa::test
