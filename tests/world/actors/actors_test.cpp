/*
 * Plays actors in a booted world and checks what reaches the Lua scripts, the speakers and the
 * scene. The fixture installs a small bundle with a clip, a controller, walkable ground and a
 * template, and spawns a body whose components the tests load, animate, move or cull. Loads finish
 * some frames after they are asked for, so tests wait for a Lua variable before they go on.
 * Recorded script calls are taken as lists of strings, and taking them clears the way for the next
 * check.
 */
#include "engine/anim/animator.h"
#include "engine/anim/skinned_mesh_renderer.h"
#include "engine/audio/audio_source.h"
#include "rendering/shadows/dynamic_shadow_partner.h"
#include "resources/base/loader_settings.h"
#include "support/heard.h"
#include "support/world/world_test.h"
#include "world/actors/foot_down_event.h"
#include "world/actors/lite_nav_mesh_agent.h"
#include "world/actors/ride_fly_agent.h"

namespace noxa {
namespace {

using test::IsAt;
using testing::ElementsAre, testing::IsEmpty;

// Holds the body that the tests act on. Its Animator starts without a controller; a test that
// needs the clip or the "moving" parameter loads one first.
class ActorsTest : public test::WorldTest {
protected:
    ActorsTest() {
        // The clip has four events within its first 0.4 s, one for each kind of handler. The two
        // boxes in corner.nav form an L with its top at height 0: one arm runs along z for x from
        // -1.5 to 1.5, the other along x for z from 8.5 to 11.5.
        Install({{"actor", {
            {"stomp.asset", R"({"type": "AnimationClip", "length": 1, "events": [
                [0.1, "OnAnimationEvent", "roar"], [0.2, "OnAnimationSound", 7], [0.3, "OnFootDown", 1], [0.4, "OnCustomAnimationEffect", 9]]})"},
            {"gait.asset", R"({"type": "AnimatorController", "parameters": [["moving", "Bool"]], "states": [{"name": "stomp", "clip": "stomp"}]})"},
            {"corner.nav", R"({"sources": [{"position": [0, -0.5, 5], "scale": [3, 1, 13]}, {"position": [5, -0.5, 10], "scale": [13, 1, 3]}]})"},
            {"yard.template", R"({"components": [{"type": "NavMeshSurface", "data": "corner"}]})"}}}});
        Boot({});
        // The effect point under the foot sits at x = 1, which is the 1/0/0 that the foot effect
        // reports.
        body = test::Spawn(R"({"name": "body", "components": [{"type": "Animator"}, {"type": "AudioSource"},
            {"type": "AnimatorEvent", "actorKey": "hero"}, {"type": "FootDownEvent", "showFootEffect": true}],
            "children": [{"name": "foot_L", "children": [{"name": "foot_L_fx", "position": [1, 0, 0]}]}]})");
        SetGlobal("body", body);
        RunLua("V = Engine.Vector3.New");
    }

    // Asks for the controller and returns without waiting. Clearing "loaded" first keeps
    // AwaitController from being satisfied by an earlier load, and the "!" shows that the extra
    // argument comes back with the callback.
    void LoadController() {
        RunLua(R"(loaded = nil
            AS_AnimatorControllerManager.Instance:DoLoadAnimatorController(body:GetComponent("Animator"), "actor", "gait",
                function(controller, param) loaded = controller.name .. param end, "!"))");
    }

    void AwaitController() {
        StepUntil([&] { return Eval<bool>("loaded == 'gait!'"); });
    }

    Vector3 Position() const { return body->GetTransform().Position(); }

    Ref<SceneObject> body;
};

TEST_F(ActorsTest, TheClipsOfALoadedControllerReachTheScriptsAndAreHeard) {
    Record("Actor", "OnAnimatorEvent OnAnimationSound Custom");
    Record("GodEquipActiveManager", "OnAnimationFootEffect");
    // The volume is a global read on each call, so a later script can take it away.
    RunLua(R"(volume = 0.5 SoundManager = {GetFinalSoundVolume = function() return volume end}
              body:GetComponent("AnimatorEvent"):AddCustomAnimEffectCallBack(Actor.Custom, "mine"))");
    auto& feet = *body->GetComponent<FootDownEvent>();
    // 16384 is half of the 16-bit full scale. At a volume of 0.5 the peak heard should be 0.25.
    feet.normalSound = feet.fly_1 = Create<AudioClip>(Sound{1, 8000, std::vector<int16_t>(400, 16384)});
    test::Heard heard;
    LoadController();
    AwaitController();
    // Goes past the last event, at 0.4 s, but not to the end of the 1 s clip.
    Step(20);
    EXPECT_THAT(TakeCalls(), ElementsAre("OnAnimatorEvent hero roar body", "OnAnimationSound hero 7 body",
                                         "OnAnimationFootEffect true 1/0/0 1", "Custom 9 body mine"));
    EXPECT_NEAR(heard.TakePeak().x, 0.25f, 0.02f);

    // Runs a script on the feet and tells whether anything sounded in the five steps after it.
    // Reading the peak through TakePeak keeps one case from being heard in the next.
    const auto isHeard = [&](const char* script) {
        RunLua(std::string("local feet = body:GetComponent('FootDownEvent') ") + script);
        Step(5);
        return heard.TakePeak().x > 0;
    };
    EXPECT_TRUE(isHeard("feet:OnAnimationEvent('fly_1')"));
    // Neither the unknown clip name nor a foot argument of 2 makes a sound.
    EXPECT_FALSE(isHeard("feet:OnAnimationEvent('fly_9') feet:OnFootDown(2)"));
    EXPECT_FALSE(isHeard("feet.inWater = true feet:OnFootDown(1) feet.inWater = false"));
    EXPECT_FALSE(isHeard("body.name = 'cape' feet:OnFootDown(1) body.name = 'body'"));
    // Stays last, since the volume is not put back as the water and the name are above.
    EXPECT_FALSE(isHeard("volume = nil feet:OnFootDown(1)"));
}

TEST_F(ActorsTest, TheLoadCallsBackWithoutItsAnimatorAndInSynchronousMode) {
    LoadController();
    // Destroyed while the load is under way: the callback must still come. The next load finds no
    // Animator at all and must log one error instead.
    body->GetComponent<Animator>()->DestroyImmediate();
    AwaitController();
    LoadController();
    EXPECT_THAT(log.TakeErrors(), ElementsAre("[CS] DoLoadAnimatorController animator can not be null"));

    // From here the same helpers run with asynchronous loading off, on a new Animator.
    LoaderSettings::Get().AssetBundleAsyncMode = false;
    const auto& animator = body->AddComponent<Animator>();
    LoadController();
    AwaitController();
    EXPECT_TRUE(animator.Controller());
}

TEST_F(ActorsTest, APartTakesTheSkeletonsBonesAndItsShadowComesAndGoes) {
    // The part lists its bones as tail and foot_L, while the body has just a foot_L.
    SceneObject& part = test::Spawn(R"({"children": [{"name": "foot_L"}, {"name": "tail"}], "components": [
        {"type": "SkinnedMeshRenderer", "bones": ["#tail", "#foot_L"]}, {"type": "ActorPartType"}]})");
    SetGlobal("part", &part);
    // Off and on again without a step between must still leave a shadow with the direction given
    // to SetShowUIShadow.
    RunLua(R"(CombineSkinnedManager.CombineObject(body, part)
              kind = part:GetComponent("ActorPartType")
              kind:SetShowUIShadow(true, body.transform, V(0, -1, 0), Engine.Color.New(0, 0, 0, 1))
              kind.showUIShadow = false kind.showUIShadow = true)");
    Step();
    const auto& bones = part.GetComponent<SkinnedMeshRenderer>()->bones;
    // Bones are matched by name and keep their index, so the one without a counterpart becomes
    // null and foot_L moves to the body's own.
    EXPECT_TRUE(!bones[0] && bones[1] == body->GetTransform().Find("foot_L"));
    EXPECT_EQ(Ref(part.GetComponent<DynamicShadowPartner>())->lightDirection, Vector3(0, -1, 0));
    RunLua("kind.showUIShadow = false");
    EXPECT_FALSE(part.GetComponent<DynamicShadowPartner>());
}

TEST_F(ActorsTest, TheWalkerTakesEveryLegOfItsPath) {
    RunLua("LuaHelper.GetResManager():CreateSceneObject('actor', 'yard', function(yard) yard:SetActive(true) ready = true end)");
    // The ground must be there before a path is asked for.
    StepUntil([&] { return Eval<bool>("ready == true"); });
    auto& walker = body->AddComponent<LiteNavMeshAngent>();
    walker.speed = 3;
    walker.SetTargetPoint({10, 0, 10});
    // Two seconds at speed 3 are 6 units, nearly straight along z inside the first arm. A straight
    // line to the target would be near x 4.2, z 4.2 and off the ground.
    Step(60);
    EXPECT_LT(Position().x, 1.5f);
    EXPECT_NEAR(Position().z, 6, 0.2f);
    StepUntil([&] { return !walker.IsMoving(); });
    EXPECT_THAT(Position(), IsAt({10, 0, 10}, 0.3f));
    // The last leg runs along the second arm, so the walker ends up facing +x.
    EXPECT_GT(body->GetTransform().Forward().x, 0.9f);

    walker.SetTargetPoint({0, 0, 0});
    // A target at the walker's own place replaces the one just set and ends the walk at once.
    walker.SetTargetPoint(Position());
    EXPECT_FALSE(walker.IsMoving());
}

TEST_F(ActorsTest, AMountFliesStraightAndAlongCurves) {
    LoadController();
    AwaitController();
    // A target 0.05 away counts as reached, so the mount does not start for it. Both asserts of
    // movement need the loaded controller, since its "moving" flag is read below.
    RunLua(R"(mount = body:AddComponent(RideFlyAgent) mount:SetRideRoot(nil) mount.rideAnimator = body:GetComponent("Animator")
              mount.targetPoint = V(0.05, 0, 0) assert(not mount:IsMoving()) mount.targetPoint = V(3, 0, 0))");
    // Nine steps are 0.3 s, or 0.9 units at 3 units a second, and half of the quarter turn towards
    // +x.
    Step(9);
    EXPECT_THAT(Position(), IsAt({0.9f, 0, 0}));
    EXPECT_NEAR(body->GetTransform().EulerAngles().y, 45, 0.5f);
    EXPECT_TRUE(body->GetComponent<Animator>()->GetBool("moving"));
    // 34 steps would cover 3.4 units; the mount must stop exactly on 3.
    Step(25);
    EXPECT_EQ(Position(), Vector3(3, 0, 0));
    EXPECT_FALSE(body->GetComponent<Animator>()->GetBool("moving"));

    RunLua("mount:StartBezierLineFly(V(0, 0, 0), V(0, 4, 0), V(0, 8, 8), V(0, 4, 16), V(0, 0, 16), 2)");
    // Half of the 2 s. The five points then weigh 1, 4, 6, 4 and 1 sixteenths: y is (16 + 48 + 16)
    // / 16 = 5 and z is (48 + 64 + 16) / 16 = 8.
    Step(30);
    EXPECT_THAT(Position(), IsAt({0, 5, 8}, 0.01f));
    Step(32);
    EXPECT_EQ(Position(), Vector3(0, 0, 16));
    // The curve comes in straight down, yet the mount must end level.
    EXPECT_NEAR(body->GetTransform().Forward().y, 0, 1e-4f);

    RunLua("mount:StartBezierLineFly(V(0, 0, 0), V(0, 0, 0), V(0, 0, 0), V(0, 0, 0), V(1, 2, 3), 0)");
    // No duration and no time gone by: progress must not become 0 / 0, and the mount belongs on
    // the last point.
    Step(1, 0);
    EXPECT_EQ(Position(), Vector3(1, 2, 3));
}

TEST_F(ActorsTest, CullingReportsTheRightActorAlsoAfterARemoval) {
    SetGlobal("stage",
              &test::Spawn(R"({"tag": "MainCamera", "components": [{"type": "Camera"}, {"type": "CullingGroupManager"}],
        "children": [{"name": "a", "position": [0, 0, 10]}, {"name": "b", "position": [0, 0, 21]},
                     {"name": "far", "position": [0, 0, 60]}, {"name": "broad", "position": [0, 0, 22.5]}]})"));
    Record("ActorManager", "OnCullingGroupInvisible OnCullingGroupVisible OnCullingGroupDistanceChanged");
    // A radius of 0 and a missing transform are turned down with -1; accepted actors are numbered
    // from 0.
    RunLua(R"(group = NoxaCullingGroup.CullingGroupManager.Instance
              a, b = stage.transform:Find("a"), stage.transform:Find("b")
              assert(group:AddToCullingGroup(a, 0) == -1 and group:AddToCullingGroup(nil, 1) == -1)
              assert(group:AddToCullingGroup(a, 0.5) == 0 and group:AddToCullingGroup(b, 0.5) == 1))");
    Step();
    // The string gives the actor's number, its band, whether it became invisible or visible, its
    // slot, whether it is visible, its former band and whether it was visible. Contains is used
    // because other calls arrive in the same step.
    EXPECT_THAT(TakeCalls(), testing::Contains("OnCullingGroupVisible 1 2 false true 1 true 5 false"));

    // Beyond the last bound an actor in view is visible; a band goes by the actor's position, whatever its radius.
    RunLua(R"(assert(group:AddToCullingGroup(stage.transform:Find("far"), 1) == 2)
              assert(group:AddToCullingGroup(stage.transform:Find("broad"), 2) == 3))");
    Step();
    // The far actor begins and ends in band 5, so no change of distance is reported for it; the
    // broad one goes from 5 to 3 and gets both calls.
    EXPECT_THAT(TakeCalls(), ElementsAre("OnCullingGroupVisible 2 5 false true 2 true 5 false",
                                         "OnCullingGroupVisible 3 3 false true 3 true 5 false",
                                         "OnCullingGroupDistanceChanged 3 3 false true 3 true 5 false"));
    RunLua("group:RemoveSingleCulling(3) group:RemoveSingleCulling(2)");

    // Removing actor 0 moves b into slot 0. The second removal must not hit b there.
    RunLua("group:RemoveSingleCulling(0) group:RemoveSingleCulling(0)");
    Step();
    EXPECT_THAT(TakeCalls(), IsEmpty());
    RunLua("b.position = V(0, 0, 30)");
    Step();
    RunLua("b.position = V(0, 0, -30)");
    Step();
    // The actor's number stays 1 while its slot is now 0. At 30 units b is in band 4 on either
    // side of the camera, so going behind it changes the visibility and not the band.
    EXPECT_THAT(TakeCalls(), ElementsAre("OnCullingGroupDistanceChanged 1 4 false false 0 true 2 true",
                                         "OnCullingGroupInvisible 1 4 true false 0 false 4 true"));

    // Stops the culling from inside its own callback, with two entries added for the same actor.
    RunLua(R"(CullingGroupManager.luaFuncOnCullingGroupVisible = function() group:StopCulling() end
              group:AddToCullingGroup(a, 1) group:AddToCullingGroup(a, 1))");
    Step(2);
    EXPECT_FALSE(Eval<bool>("group.enabled"));
    // The two entries above took 4 and 5. Numbers of removed actors are not given out again.
    EXPECT_EQ(Eval<int>("group:AddToCullingGroup(a, 1)"), 6);
}

}  // namespace
}  // namespace noxa
