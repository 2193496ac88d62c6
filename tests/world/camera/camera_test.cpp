/*
 * Checks the camera rig and its companions by posting input or calling them from Lua, stepping the
 * world and reading transforms, recorded calls or pixels. The fixture builds a small world with
 * ground, an actor and a button, and a rig whose eye is a child camera: orbit and follow move the
 * rig, while shake, punch and obstacles move the eye inside it. Gesture tests run twice, by touch
 * and by mouse. Screen points are worked out through the camera of the moment, so they must be
 * taken after the rig has moved.
 */
#include "engine/gfx/cameras/camera.h"
#include "engine/gfx/resources/sprite.h"
#include "engine/gui/events/event_system.h"
#include "engine/os/environment.h"
#include "support/finger.h"
#include "support/pixel_test.h"
#include "support/world/world_test.h"
#include "world/camera/main_camera_controller.h"
#include "world/camera/screen_input_controller.h"
#include "world/camera/secondary_cameras.h"

namespace noxa {
namespace {

using test::IsAt;
using testing::ElementsAre, testing::IsEmpty;

/// The rig looks down on the origin from (0, 10, -10).
class CameraTest : public test::WorldTest {
protected:
    // The ground's top is at height 0 and reaches to x = 4, so the bird at x = 8 stands clear of
    // it and can be hit alone. The button lies 130 pixels left of the middle, at x = 510 on a
    // screen 1280 wide.
    CameraTest() {
        Boot({});
        test::Spawn(R"({"name": "World", "children": [
            {"name": "Hero"},
            {"name": "Ground", "layer": "NavMesh", "position": [0, -0.5, 0], "components": [{"type": "BoxCollider", "size": [8, 1, 8]}]},
            {"name": "Bird", "layer": "Player", "position": [8, 0, 0], "components": [{"type": "SphereCollider"},
                {"type": "ActorTag", "_actorType": 1, "_actorTemplateID": 2, "_actorID": 3, "_actorID2": 4}]},
            {"name": "Canvas", "components": [{"type": "RectTransform"}, {"type": "Canvas"}, {"type": "GraphicRaycaster"}, {"type": "EventSystem"}],
             "children": [{"name": "Button", "components": [{"type": "RectTransform", "anchoredPosition": [-130, 0]}, {"type": "Image"}]}]}]})");
        rig = test::Spawn(R"({"name": "Rig", "position": [0, 10, -10], "rotation": [45, 0, 0],
            "children": [{"name": "Eye", "tag": "MainCamera", "components": [{"type": "Camera"}]}],
            "components": [{"type": "ScreenInputController"}, {"type": "MainCameraController", "_mainCamera": "#Eye",
                "_focusPosition": [0, 0, 0], "_focusDistance": [0, 10, -10], "_targetPosition": [0, 10, -10]}]})")
                  .GetComponent<MainCameraController>();
        SetGlobal("rig", rig);
        SetGlobal("hero", &Find<Transform>("Hero"));
        Record("MainCameraManager", "OnPickNavMesh OnPickActor AddShowActorList DoShowActorListPanel OnCameraDistanceScale");
        // A plain function in place of a recorded one: it just has to show that both distances
        // were passed.
        RunLua("function MainCameraManager.OnFocusDistanceChanged(a, b) turned = a and b end");
        Step(2);
    }

    // Converts a world point into the pixel to touch, for the camera's present position.
    static Vector2 OnScreen(Vector3 point) { return Camera::Main()->WorldToScreenPoint(point); }
    static Transform& Eye() { return Find<Transform>("Eye"); }
    Vector3 RigAngles() const { return rig->GetTransform().EulerAngles(); }

    Ref<MainCameraController> rig;
    test::Finger finger{*this};
};

// Runs its tests once for each kind of input. The parameter is true for touch.
class GestureTest : public CameraTest, public testing::WithParamInterface<bool> {
protected:
    // The base constructor has already booted and stepped the world, so the platform is switched
    // under a running rig.
    GestureTest() { Environment::Get().platform = IsMobile() ? Platform::Android : Platform::Windows; }
    static bool IsMobile() { return GetParam(); }

    /// With a finger, or with the right mouse button.
    void Turn(Vector2 from, Vector2 by) {
        if (IsMobile()) return finger.Drag(from, from + by);
        // One event a step, so that press, move and release fall into separate frames.
        for (const InputEvent& event : std::initializer_list<InputEvent>{
                 MouseMoveEvent{from}, MouseButtonEvent{MouseButton::Right, true}, MouseMoveEvent{from + by},
                 MouseButtonEvent{MouseButton::Right, false}}) {
            Input::Post(event);
            Step();
        }
    }
};

INSTANTIATE_TEST_SUITE_P(Both, GestureTest, testing::Bool(), [](auto run) { return run.param ? "Touch" : "Mouse"; });

TEST_P(GestureTest, ATapPicksTheGroundOrAnActorButNotThroughTheInterface) {
    finger.Click(OnScreen({1, 0, 2}));
    // A mouse click passes one more argument than a touch does.
    EXPECT_THAT(TakeCalls(), ElementsAre(IsMobile() ? "OnPickNavMesh 1/0/2" : "OnPickNavMesh 1/0/2 false"));
    finger.Click(OnScreen({8, 0, 0}));
    // The order is type, ID, template ID and second ID, not the order in which the tag declares
    // them.
    EXPECT_THAT(TakeCalls(), ElementsAre("OnPickActor 1 3 2 4"));

    // A click on the button and a drag across the ground must both stay without a pick.
    finger.Click(*SceneObject::Find("Button"));
    finger.Drag(OnScreen({0, 0, 0}), OnScreen({1, 0, 0}));
    EXPECT_THAT(TakeCalls(), IsEmpty());

    // Now the actor and the ground lie under the same point. The actor is put on a list to choose
    // from instead of being picked.
    Find<Transform>("Bird").SetPosition({0, 0, 0});
    finger.Click(OnScreen({0, 0, 0}));
    EXPECT_THAT(TakeCalls(), ElementsAre("AddShowActorList 1 3 2 4", "DoShowActorListPanel"));
}

TEST_P(GestureTest, ADragOrbitsTheFocusWithinThePitchLimits) {
    // 320 pixels turn the rig by 90 degrees, about 0.28 a pixel, so it goes from behind the origin
    // to its side at the same distance.
    Turn({700, 500}, {320, 0});
    EXPECT_THAT(rig->GetTransform().Position(), IsAt({-10, 10, 0}, 0.01f));
    EXPECT_THAT(rig->_focusDistance, IsAt({-10, 10, 0}, 0.01f));
    EXPECT_TRUE(Eval<bool>("turned"));

    Turn({700, 500}, {0, 64});
    // At the same rate 64 pixels up are 18 degrees: 45 - 18 = 27.
    EXPECT_THAT(RigAngles(), IsAt({27, 90, 0}, 0.1f));
    // 600 pixels down would add almost 169 degrees; the limit must hold the pitch below 89, short
    // of looking straight down.
    Turn({700, 700}, {0, -600});
    EXPECT_LT(RigAngles().x, 89);

    const Vector3 before = RigAngles();
    // A drag that starts in this lower left part of the screen does not turn the rig.
    Turn({100, 100}, {100, 0});
    EXPECT_THAT(RigAngles(), IsAt(before, 0.1f));
}

TEST_P(GestureTest, ZoomingIsReportedAndCountsAsActivityEveryTenSeconds) {
    // Counts the messages with this one key and keeps an existing Network table.
    RunLua("Network = Network or {} reports = 0 "
           "function Network.OnSocket(key) if key == 100000108 then reports = reports + 1 end end");
    // One zoom takes four steps with either input, which the count of reports below relies on.
    const auto zoom = [&] {
        if (!IsMobile()) {
            Input::Post(WheelEvent{{0, 1}});
            return Step(4);
        }
        // The fingers move evenly about x = 640 and are 420, 400 and then 272 pixels apart. The
        // whole pinch brings a single report.
        const std::pair<TouchPhase, float> frames[] = {
            {TouchPhase::Began, 210}, {TouchPhase::Moved, 200}, {TouchPhase::Moved, 136}, {TouchPhase::Ended, 136}};
        for (const auto& [phase, reach] : frames) {
            // Both fingers are posted before the step, so one frame sees the pair move together.
            Input::Post(FingerEvent{0, phase, {640 - reach, 600}});
            Input::Post(FingerEvent{1, phase, {640 + reach, 600}});
            Step();
        }
    };
    zoom();
    EXPECT_THAT(TakeCalls(), ElementsAre(IsMobile() ? "OnCameraDistanceScale 0.25" : "OnCameraDistanceScale -0.2"));
    EXPECT_EQ(Eval<int>("reports"), 1);
    // 100 zooms of four steps are about 13 s, enough for one more report after 10 s but not for
    // two.
    for (int i = 0; i < 100; ++i) zoom();
    EXPECT_EQ(Eval<int>("reports"), 2);
}

TEST_F(CameraTest, ADragMayPassOverTheInterfaceButNotStartThere) {
    // Starts on the button. The angle is compared through DeltaAngle because a yaw just below 0
    // reads as nearly 360.
    finger.Drag({510, 360}, {900, 360});
    EXPECT_NEAR(DeltaAngle(0, RigAngles().y), 0, 0.1f);
    // Goes the other way and ends on the button: 320 pixels to the left are -90 degrees, read as
    // 270.
    finger.Drag({830, 360}, {510, 360});
    EXPECT_NEAR(RigAngles().y, 270, 0.1f);
}

TEST_F(CameraTest, PhotoModeAndTheLoginSceneTurnInTheirOwnWays) {
    RunLua("input = rig:GetComponent('ScreenInputController') input.realCam = hero.gameObject input.ifShotState = true");
    finger.Drag({700, 600}, {790, 300});
    // Yaw gets a third of a degree a pixel, 30 for 90. At that rate 300 pixels would tilt by 100,
    // but the pitch ends at 45.
    EXPECT_THAT(Find<Transform>("Hero").EulerAngles(), IsAt({45, 30, 0}, 0.1f));

    // Switched off so that the next drag turns the login camera alone.
    RunLua("input.enabled = false");
    SceneObject& login = test::Spawn(R"({"position": [0, 1, -4], "components": [{"type": "LoginSceneCameraController", "offset": [0, 1, 0]}]})");
    login.GetComponent<LoginSceneCameraController>()->loginStand = SceneObject::Find("Hero");
    Step();
    finger.Drag({700, 600}, {1020, 600});
    // A quarter turn about the stand, 4 units away, at the height of the offset.
    EXPECT_THAT(login.GetTransform().Position(), IsAt({-4, 1, 0}, 0.01f));
}

TEST_F(CameraTest, TheRigFollowsAndIsPulledInByAHill) {
    RunLua("rig:SetFocusOffset(Engine.Vector3.New(0, 1, 0)) rig:SetFocusTarget(hero) hero.position = Engine.Vector3.New(20, 0, 0)");
    // The rig trails its target: after one second it has covered half of the 20 units.
    Step(30);
    EXPECT_NEAR(Eye().Position().x, 10, 0.1f);
    Step(40);
    // Hero at (20, 0, 0), plus the offset of 1 in height, plus the focus distance (0, 10, -10).
    EXPECT_THAT(Eye().Position(), IsAt({20, 11, -10}));
    EXPECT_THAT(RigAngles(), IsAt({45, 0, 0}, 0.1f));

    SceneObject& hill = test::Spawn(R"({"layer": "NavMesh", "position": [20, 0, -5], "components": [{"type": "BoxCollider", "size": [9, 30, 1]}]})");
    Step();
    // The hill stands between hero and camera. The eye is pulled to the midpoint between the
    // hero's own position and its former place.
    EXPECT_THAT(Eye().Position(), IsAt({20, 5.5f, -5}));
    hill.DestroyImmediate();
    Step();
    // With the hill gone the eye returns to the rig in a single step.
    EXPECT_THAT(Eye().LocalPosition(), IsAt({}));
}

TEST_F(CameraTest, WithEverythingAtOneHeightTheCameraStaysAtTheRig) {
    // Obstacle, hero and rig share height 10, so there is no difference in height to work with,
    // and the eye must still get a usable position.
    test::Spawn(R"({"layer": "NavMesh", "position": [0, 10, -5], "components": [{"type": "BoxCollider"}]})");
    RunLua("hero.position = Engine.Vector3.New(0, 10, 0) rig:SetFreeControl(true) rig:SetFocusTarget(hero)");
    EXPECT_TRUE(rig->_needAdjustCameraPos);
    EXPECT_THAT(Eye().Position(), IsAt({0, 10, -10}));
}

TEST_F(CameraTest, ShakeAndPunchMoveOnlyTheCamera) {
    // A field of view of 10 is raised to 20.
    RunLua("rig:SetFieldOfView(10) assert(rig:GetFieldOfView() == 20) rig:BeginShake(1, 0, 0, 1, 0)");
    Step(316);
    EXPECT_THAT(Eye().LocalPosition(), IsAt({-1, 0, 0}));
    RunLua("rig:EndShake() rig:BeginPunch(Engine.Vector3.New(0, 2, 0), 1)");
    Step();
    // Takes the absolute value, as either direction of the first swing will do.
    EXPECT_GT(std::abs(Eye().LocalPosition().y), 0.1f);
    // Outlasts the 1 s punch; the eye must then be back exactly where the rig is.
    Step(40);
    EXPECT_THAT(Eye().Position(), IsAt({0, 10, -10}));
}

TEST_F(CameraTest, AScreenShotIsTheFrame) {
    // On a screen 400 wide the button covers x = 70, so one sample is of the interface and the
    // other is not.
    test::OpenScreen(400, 60);
    RunLua("rig:ScreenShot(function(sprite) shot = sprite end)");
    Step();
    const auto* texture = Eval<Ref<Sprite>>("shot")->texture.As<Texture2D>();
    // The samples must differ, or a plain shot of one colour could pass.
    EXPECT_NE(test::PixelAt(70, 30), test::PixelAt(300, 30));
    for (const int x : {70, 300}) {
        const Color32 shot = Color32::From(texture->GetPixel(x, 30));
        EXPECT_THAT(test::PixelAt(x, 30), test::IsColor(shot.r, shot.g, shot.b, 0));
    }
}

TEST_F(CameraTest, TheSecondaryCamerasFollowPanAndShake) {
    // Starts half a unit short of x = 300 to meet the limit of the pan.
    SceneObject& camera = test::Spawn(R"({"position": [299.5, 0, 0], "components": [{"type": "CameraJoyStickController", "inScreenShot": true}]})");
    const Transform& place = camera.GetTransform();
    SetGlobal("camera", &camera);
    Record("CameraJoyStickManager", "OnMoveStart OnMove OnMoveEnd");
    RunLua("pan = camera:GetComponent('CameraJoyStickController') pan.moveCamera = camera pan:OnMoveStart() pan:OnMove(Engine.Vector2.New(3, 4))");
    Step(30);
    RunLua("pan:OnMoveEnd()");
    Step(5);
    // (3, 4) counts as the direction (0.6, 0.8), one unit in a second. The step along x would pass
    // 300 and is dropped, while z still moves. Nothing moves after OnMoveEnd.
    EXPECT_THAT(place.Position(), IsAt({299.5f, 0, 0.8f}));
    EXPECT_THAT(TakeCalls(), ElementsAre("OnMoveStart", "OnMove", "OnMoveEnd"));

    RunLua("follow = camera:AddComponent(CameraFollow) follow:SetTarget(hero.gameObject) follow:SetDistance(3, -3)");
    Step();
    EXPECT_THAT(place.EulerAngles(), IsAt({45, 0, 0}, 0.1f));
    // Lets go of the hero, so that the shake alone moves the camera from here on.
    RunLua("follow:SetTarget(nil)");

    auto& shake = camera.AddComponent<ShakeCamera>();
    Step();
    // The shake begins with 0.3 on each axis, measured from (0, 3, -3).
    EXPECT_THAT(place.Position(), IsAt({0.3f, 3.3f, -2.7f}));
    Step(155);
    const Vector3 last = place.Position();
    Step();
    EXPECT_EQ(place.Position(), last);
    // The shake has run out by now; switching it off must restore the starting place exactly.
    shake.SetEnabled(false);
    EXPECT_EQ(place.Position(), Vector3(0, 3, -3));
}

}  // namespace
}  // namespace noxa
