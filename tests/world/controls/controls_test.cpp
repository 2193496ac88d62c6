/*
 * Plays a finger on a panel of joysticks and skill buttons and checks the calls that reach the Lua
 * panels, along with positions, colours and fill amounts. The fixture spawns the panel, records
 * the script functions and gives points in world units about the middle of the screen. The
 * controls work on each other: the aim stick takes over a finger from the skill button, the cancel
 * area recolours the aim, and the ride button steers through the move stick. Hence the points a
 * finger passes, and their order, decide which calls are expected.
 */
#include "engine/core/time.h"
#include "engine/gui/rect_transform.h"
#include "support/finger.h"
#include "support/world/world_test.h"
#include "engine/gui/graphics/image.h"
#include "world/controls/skill_controls.h"
#include "world/controls/virtual_joystick.h"

namespace noxa {
namespace {

using test::IsAt;
using testing::ElementsAre, testing::IsEmpty;

/// A canvas seen by a camera, on which a world unit is 100 pixels and the origin is the middle of the screen.
constexpr const char* kPanel = R"json({"name": "Interface", "children": [
    {"name": "Camera", "components": [{"type": "Camera", "orthographic": true, "orthographicSize": 3.6}]},
    {"name": "Canvas", "components": [{"type": "RectTransform"}, {"type": "GraphicRaycaster"},
        {"type": "Canvas", "renderMode": "ScreenSpaceCamera", "worldCamera": "#Camera"}], "children": [
        {"id": "stick", "name": "Stick(Clone)", "components": [{"type": "RectTransform", "sizeDelta": [200, 200]}, {"type": "Image"},
            {"type": "JoyStickController"},
            {"type": "VirtualJoystick", "joystick": "#Knob", "joystickBase": "#Base", "joystickSizeFolder": "#Frame",
             "joystickCenter": [0, 0, 100], "tensionAccentRight": "#Base", "tensionColorFull": "#000000", "joystickName": "move",
             "onMoveStart": [{"target": "#stick", "method": "OnMoveStart"}], "onMove": [{"target": "#stick", "method": "OnMove"}],
             "onMoveEnd": [{"target": "#stick", "method": "OnMoveEnd"}]}],
         "children": [{"name": "Frame", "components": [{"type": "RectTransform", "pivot": [0, 0], "sizeDelta": [140, 140], "anchoredPosition": [-70, -70]}],
            "children": [{"name": "Base", "components": [{"type": "RectTransform"}, {"type": "Image"}]},
                         {"name": "Knob", "components": [{"type": "RectTransform"}]}]}]},
        {"name": "Ride", "components": [{"type": "RectTransform", "anchoredPosition": [0, -200]}, {"type": "Image"},
            {"type": "RiderButton", "moveStick": "#stick", "joyStick": "#stick", "btnIcon": "#Icon"}],
         "children": [{"name": "Icon", "components": [{"type": "RectTransform"}, {"type": "Image"}, {"type": "CDShowController", "needHide": "#Shade"}]}, {"name": "Shade"}]},
        {"name": "Pad", "components": [{"type": "RectTransform", "anchoredPosition": [-440, -360], "sizeDelta": [400, 400]}, {"type": "Image"},
            {"type": "NewJoyStickController", "dirObject": "#Arrow"}], "children": [{"name": "Arrow", "components": [{"type": "RectTransform"}]}]},
        {"name": "Skill", "components": [{"type": "RectTransform", "anchoredPosition": [500, 0]}, {"type": "Image"},
            {"type": "SkillButtonController", "buttonIndex": 2}]},
        {"name": "Aim", "components": [{"type": "RectTransform", "anchoredPosition": [300, 0]}, {"type": "Image"},
            {"type": "NewSkillJoyStickController", "joystick": "#AimKnob", "joystickBase": "#Aim"}],
         "children": [{"name": "AimKnob", "components": [{"type": "RectTransform"}]}]},
        {"name": "Cancel", "components": [{"type": "RectTransform", "anchoredPosition": [300, 300]}, {"type": "Image"},
            {"type": "CancelSkillController"}]}]}]})json";

// Boots the world, spawns the panel and lets it settle for ten steps before a test begins.
class ControlsTest : public test::WorldTest {
protected:
    ControlsTest() {
        Boot({});
        test::Spawn(kPanel);
        Record("JoyStickPanel", "OnMoveStart OnMove OnMoveEnd OnClick_Ride");
        Record("SkillButtonPanel", "OnButtonDown OnButtonUp OnPointerEnter OnDrag OnJoyMove OnPointerUp SetSelectDirRedColor SetSelectDirWhiteColor");
        Step(10);
    }

    // Turns world units into pixels, 100 to a unit: At(5, 0) is (1140, 360), the middle of the
    // skill button.
    static Vector2 At(float x, float y) { return {640 + x * 100, 360 + y * 100}; }
    static VirtualJoystick& Stick() { return Find<VirtualJoystick>("Stick(Clone)"); }

    test::Finger finger{*this};
};

TEST_F(ControlsTest, TheStickReportsEachDragAndRepeatsItsDirection) {
    finger.Press(At(0, 0));
    // A finger that rests where it was pressed starts the stick but gives no direction.
    Step(10);
    EXPECT_THAT(TakeCalls(), ElementsAre("OnMoveStart"));
    finger.MoveTo(At(0.15f, 0.2f));
    // The stick's reach is 0.5, so 0.15 and 0.2 come out as 0.3 and 0.4. After that the same
    // heading is sent at full length, 0.6/0.8, and repeated while the finger rests.
    EXPECT_THAT(TakeCalls(), ElementsAre("OnMove 0.3/0.4", "OnMove 0.6/0.8"));
    Step(15);
    EXPECT_THAT(TakeCalls(), ElementsAre("OnMove 0.6/0.8", "OnMove 0.6/0.8"));
    finger.Release();
    // Long enough for two more repeats, none of which may come after the release.
    Step(15);
    EXPECT_THAT(TakeCalls(), ElementsAre("OnMoveEnd"));
    EXPECT_THAT(Find<Transform>("Knob").Position(), IsAt({0, 0, 100}));

    // Resetting a stick that is not held must not report a second end.
    Stick().ResetJoystick();
    EXPECT_THAT(TakeCalls(), IsEmpty());
}

TEST_F(ControlsTest, ItsOutputFollowsBoundaryAxisAndDeadZone) {
    using enum VirtualJoystick::Boundary;
    using enum VirtualJoystick::Axis;
    using enum VirtualJoystick::DeadZoneOption;
    // Outputs are offsets over the reach of 0.5. The circle shortens (-1.2, 1.6) to length 1, and
    // the square cuts each axis at 1. With X alone, y is dropped before the circle applies, so x
    // stays 0.5. The dead zone of one value turns 0.04 into 0 and -0.3 into -1.
    const std::tuple<VirtualJoystick::Boundary, VirtualJoystick::Axis, VirtualJoystick::DeadZoneOption, Vector2, Vector2> cases[] = {
        {Circular, Both, DoNotUse, {-0.6f, 0.8f}, {-0.6f, 0.8f}},
        {Square, Both, DoNotUse, {1, 1}, {1, 1}},
        {Circular, X, DoNotUse, {0.25f, 1}, {0.5f, 0}},
        {Circular, Both, OneValue, {0.02f, -0.15f}, {0, -1}}};
    Stick().Intialize();
    // Stays pressed through the cases, so the options change under a held stick.
    finger.Press(At(0, 0));
    for (const auto& [boundary, axis, deadZone, to, output] : cases) {
        std::tie(Stick().boundary, Stick().axis, Stick().deadZoneOption) = std::tie(boundary, axis, deadZone);
        finger.MoveTo(At(to.x, to.y));
        EXPECT_THAT(Vector3(VirtualJoystick::GetPosition("move"), 0), IsAt({output, 0}));
    }
    EXPECT_TRUE(VirtualJoystick::GetJoystickState("move"));
    // Destroyed while still held: the lookup by name must no longer find a pressed stick.
    Stick().DestroyImmediate();
    EXPECT_FALSE(VirtualJoystick::GetJoystickState("move"));
}

TEST_F(ControlsTest, AMovingFrameGoesWithTheFingerAndTheKnobSpringsBack) {
    VirtualJoystick& stick = Stick();
    const Transform &base = Find<Transform>("Base"), &knob = Find<Transform>("Knob");
    stick.dynamicPositioning = stick.draggable = stick.throwable = stick.showTension = true;
    stick.customSpacing_X = stick.customSpacing_Y = 50;
    finger.Press(At(-0.8f, 0.5f));
    // The frame jumps to the place where the finger came down.
    EXPECT_THAT(base.Position(), IsAt({-0.8f, 0.5f, 100}));
    finger.MoveTo(At(-0.1f, 0.5f));
    // The finger is 0.7 away and the reach is 0.5, so the frame is pulled along by the remaining
    // 0.2.
    EXPECT_THAT(base.Position(), IsAt({-0.6f, 0.5f, 100}));
    // At full stretch the accent takes the full tension colour, which is black in the panel.
    EXPECT_NEAR(Find<Image>("Base").GetColor().r, 0, 0.01f);

    finger.Release();
    // On release the base goes to its set place at once. The knob keeps its offset of 0.5 to the
    // right and only then springs back.
    EXPECT_THAT(base.Position(), IsAt({0.7f, 0.7f, 100}));
    EXPECT_THAT(knob.Position(), IsAt({1.2f, 0.7f, 100}));
    Step(7);
    // About half-way back, as a share of the full reach.
    EXPECT_NEAR(stick.JoystickDistance(), 0.5f, 0.1f);
    Step(10);
    EXPECT_THAT(knob.Position(), IsAt(base.Position()));
    EXPECT_EQ(Find<Image>("Base").GetColor(), Color::white);
}

TEST_F(ControlsTest, TheAimStickTakesOverAFingerFromASkillButton) {
    finger.Press(At(5, 0));
    // The points are the edge of the aim stick, a little above its middle, half of its reach, the
    // cancel button, and a point up and to the left.
    for (const Vector2& point : {At(3.4f, 0), At(3, 0.3f), At(3, 0.75f), At(3, 3), At(0, 2.25f)}) finger.MoveTo(point);
    finger.Release();
    // 0.75 over a reach of 1.5 gives 0.5, and longer offsets are held at 1. Entering the cancel
    // button turns the aim red and leaving it turns it white. The last point is (-3, 2.25) from
    // the aim stick, or -0.8/0.6 at length 1.
    EXPECT_THAT(TakeCalls(), ElementsAre("OnButtonDown 2", "OnPointerEnter", "OnDrag", "OnJoyMove 0/1 0.5", "SetSelectDirRedColor",
                                         "OnJoyMove 0/1 1", "SetSelectDirWhiteColor", "OnJoyMove -0.8/0.6 1", "OnButtonUp", "OnPointerUp"));
    // The aim stick hides after the release, so the click below is an ordinary one, and its
    // OnButtonUp carries the index again.
    EXPECT_FALSE(SceneObject::Find("Aim"));
    finger.Click(At(5, 0));
    EXPECT_THAT(TakeCalls(), ElementsAre("OnButtonDown 2", "OnButtonUp 2"));
}

TEST_F(ControlsTest, TheRideButtonMountsOnATapAndSteersOnADrag) {
    finger.Click(At(0, -2));
    // A tap ends the stick's movement before it mounts.
    EXPECT_THAT(TakeCalls(), ElementsAre("OnMoveEnd", "OnClick_Ride"));
    finger.Press(At(0, -2));
    finger.MoveTo(At(3, 0));  // Over the aim stick, which leaves a dragging finger alone.
    // The icon is hidden while the button is used for steering.
    EXPECT_FALSE(SceneObject::Find("Icon"));
    finger.MoveTo(At(0, -2));
    finger.Release();
    // Directions are measured from the move stick in the middle of the screen, not from the
    // button: (3, 0) is 1/0 and (0, -2) is 0/-1. Coming back to the button does not turn the drag
    // into a tap.
    EXPECT_THAT(TakeCalls(), ElementsAre("OnMove 1/0", "OnMove 1/0", "OnMove 0/-1", "OnMoveEnd"));
    EXPECT_TRUE(SceneObject::Find("Icon"));
}

TEST_F(ControlsTest, ThePadAveragesItsHeading) {
    // The pad's middle is at pixel (200, 0), so the finger starts inside its left edge.
    finger.Press({20, 0});
    finger.MoveTo({100, 0});
    finger.MoveTo({100, 50});
    // The arrow sits under the finger: (100 - 640) / 100 is -5.4 and (50 - 360) / 100 is -3.1.
    EXPECT_THAT(Find<Transform>("Arrow").Position(), IsAt({-5.4f, -3.1f, 100}));
    finger.Release();
    // The first move goes right, 0 degrees, and the second straight up, 90; their mean is 45. The
    // line from the press to the finger would give about 32.
    EXPECT_THAT(TakeCalls(), ElementsAre("OnMove 0", "OnMove 0", "OnMove 45", "OnMove 45", "OnMoveEnd"));
}

TEST_F(ControlsTest, AButtonIsReportedUnderItsObjectsName) {
    // The fixture put a function under this name. It is cleared so that a table with one function
    // per object name can take its place.
    RunLua("SkillButtonPanel.OnButtonDown = nil");
    Record("SkillButtonPanel.OnButtonDown", "Stick");
    // The object is called "Stick(Clone)"; the function is looked up without the suffix.
    Stick().Owner().SendMessage("OnButtonDown");
    Stick().Owner().SendMessage("OnButtonUp");  // That one is a function, not a table.
    EXPECT_THAT(TakeCalls(), ElementsAre("Stick"));
}

TEST_F(ControlsTest, ACooldownRunsFasterInSlowMotionAndSurvivesZeros) {
    auto& cooldown = Find<CDShowController>("Icon");
    const auto& image = Find<Image>("Icon");
    Time::SetScale(0.5f);
    cooldown.SetCD(10, 10);
    // 75 steps are 2.5 s, yet half of the 10 s must be gone: at half the time scale the cooldown
    // runs at double speed.
    Step(75);
    EXPECT_NEAR(image.FillAmount(), 0.5f, 0.01f);

    // A total of 0 must give an empty image, not the result of a division by it.
    cooldown.SetCD(5, 0);
    Step();
    EXPECT_EQ(image.FillAmount(), 0);
    // Shown by hand, so that the check below proves the finished cooldown hides it again.
    cooldown.needHide->SetActive(true);
    // A time scale of 0 together with steps of no length must not spoil the remaining time, which
    // has to stay at 0.
    Time::SetScale(0);
    Step(2, 0);
    EXPECT_EQ(cooldown._cdTime, 0);
    EXPECT_FALSE(cooldown.needHide->ActiveSelf());
}

}  // namespace
}  // namespace noxa
