/*
 * Feeds simulated presses, drags and clicks to the components that turn pointer events into Lua
 * callbacks, rotation, scaling or passed-on clicks. Most tests make one component over a fixed
 * area, let it start for a frame, attach noting functions and then compare the notes with the
 * gesture. Time matters as much as position, so the frames stepped between press and release
 * decide whether a touch counts as a tap or a hold.
 */
#include "engine/core/time.h"
#include "engine/gui/controls/button.h"
#include "engine/os/environment.h"
#include "support/ui/scripted_controls_test.h"
#include "ui/input/button_animator.h"
#include "ui/input/pass_button_event.h"
#include "ui/input/pointer_forwarders.h"
#include "ui/input/ui_item_event.h"
#include "ui/input/ui_touch_component.h"
#include "ui/input/ui_touch_effect_component.h"
#include "ui/input/ui_touch_in_area.h"
#include "ui/input/ui_touch_round.h"

namespace noxa::test {
namespace {

using namespace testing;

constexpr Rect kArea{0, 0, 200, 200};
constexpr Vector2 kInside{50, 50}, kOutside{500, 500};

class PointerComponentsTest : public ScriptedControlsTest {
protected:
    // Scripts reach the newest component as `it`; a second call in the same test takes the name
    // over from the first.
    template <class T>
    T& Make() {
        T& component = Touchable<T>(kArea);
        SetGlobal("it", component);
        Step();
        return component;
    }
};

TEST_F(PointerComponentsTest, ATouchComponentTellsTapsHoldsAndDragsApart) {
    Make<UITouchComponent>();
    // Each callback gets its own event name as its parameter, so the notes spell out the sequence.
    // The assert also pins the press position to 50, the x of kInside, even while the finger is
    // elsewhere.
    RunLua(R"(
        for _, name in ipairs {"Down", "Click", "HoldStart", "Hold", "HoldEnd", "DragStart", "Drag", "DragEnd", "Up"} do
            it:SetTouchEventCallBack(EnTouchEventType[name], function(sender, event, param)
                assert(sender == it and event.pressPosition.x == 50)
                Note(param)
            end, name)
        end
        it:SetTouchEventCallBack(10, error))");
    finger.Click(kInside);
    EXPECT_EQ(Notes(), "Down, Hold, Up, Click");

    // Five frames of 0.3 seconds hold the finger for 1.5 seconds. Hold repeats until HoldStart
    // comes and then stops, and the release brings HoldEnd in place of a Click.
    finger.Press(kInside);
    Step(5, 0.3);
    finger.Release();
    EXPECT_EQ(Notes(), "Down, Hold, Hold, Hold, Hold, HoldStart, HoldEnd, Up");

    // Clearing the field from Lua removes the callback, so Hold is gone from the notes that
    // follow.
    RunLua("it.on_Hold = nil");
    finger.Drag(kInside, {150, 50}, 2);
    EXPECT_EQ(Notes(), "Down, DragStart, Drag, Drag, DragEnd, Up");

    // Clearing the state in mid-press forgets the hold and the tap, and of the whole gesture only
    // Up is still to come.
    finger.Press(kInside);
    EXPECT_TRUE(Eval<bool>("it:ClearInputState()"));
    Step(5, 0.3);
    finger.Release();
    EXPECT_EQ(Notes(), "Down, Up");
}

TEST_F(PointerComponentsTest, TheSmallForwardersPassOnWhatTheyHear) {
    SceneObject& object = Make<UIMiniTouchComponent>().Owner();
    SetGlobal("all", object.AddComponent<UIPointerEventHandler>());
    SetGlobal("drag", object.AddComponent<UISimpleDrag>());
    SetGlobal("area", object.AddComponent<UITouchInArea>());
    RunLua(R"(
        it:AddTouchMiniEventCallBack(EnTouchEventType.Click, Noting("mini"), 7)
        all._luaOnPointerEnter, all._luaOnPointerExit, all._luaOnEndDrag = Noting("enter"), Noting("exit"), Noting("end")
        drag:SetDragCallback(Noting("by"))
        area.OnTouchInArea:AddListener(Noting("area")))");
    finger.Click(kInside);
    EXPECT_EQ(Notes(), "enter, area true, area false, mini Box ? 7, exit");
    // The pointer moves from 50 to 500 on both axes in a single frame, hence one report of 450
    // 450. Released outside, the area sends no false after its true.
    finger.Drag(kInside, kOutside, 1);
    EXPECT_EQ(Notes(), "enter, area true, exit, by 450 450 nil, end ?");
}

TEST_F(PointerComponentsTest, ALongPressGoesByGameTimeAndReplacesTheClick) {
    auto& item = Make<UIItemEvent>();
    item.onClick.AddListener(Eval<Function>("Noting('click')"));
    item.onLongpress.AddListener(Eval<Function>("Noting('long')"));
    // The finger rests for 0.7 seconds of unscaled time in both rounds. At scale 0 game time
    // stands still, no long press ripens, and the release counts as a click.
    for (const auto& [scale, expected] : {std::pair(1.f, "long true, long false"), {0.f, "click"}}) {
        Time::SetScale(scale);
        finger.Press(kInside);
        Step(7, 0.1);
        finger.Release();
        EXPECT_EQ(Notes(), expected);
    }
}

TEST_F(PointerComponentsTest, ATurntableTurnsByDragsAndByItself) {
    auto& table = Make<UITouchRound>();
    table.roundTrans = SceneObject::Create().GetTransform();
    RunLua("it:SetOnClickCallBack(Noting('click'), 1)");
    // Thirty pixels to the right turn the table by -30 degrees, which reads as 330. The movement
    // also keeps the drag from counting as a click.
    finger.Drag(kInside, {80, 50}, 1);
    EXPECT_NEAR(table.roundTrans->EulerAngles().y, 330, 0.01);
    EXPECT_EQ(Notes(), "");
    finger.Click(kInside);
    EXPECT_EQ(Notes(), "click Box 1");
    RunLua("it.bAutoRounding, it.AngularSpeed = true, 10");
    // Thirty frames at an angular speed of 10 add 10 degrees, from 330 to 340.
    Step(30);
    EXPECT_NEAR(table.roundTrans->EulerAngles().y, 340, 0.01);
}

TEST_F(PointerComponentsTest, AButtonGrowsOnlyWhileItCanBePressed) {
    auto& button = Make<Button>();
    button.Owner().AddComponent<ButtonAnimator>();
    for (const auto& [interactable, scale] : {std::pair(true, 1.1f), {false, 1.f}}) {
        button.SetInteractable(interactable);
        Step();
        finger.Press(kInside);
        Step(10);
        EXPECT_EQ(button.GetTransform().LocalScale().y, scale);
        finger.Release();
        Step(10);
        EXPECT_EQ(button.GetTransform().LocalScale().y, 1);
    }
}

TEST_F(PointerComponentsTest, OneClickPassesOnceThroughStackedButtons) {
    // The three buttons cover the same area, and the last one made lies on top and hears the click
    // first.
    for (const char* name : {"bottom", "middle", "top"}) {
        auto& button = Make<Button>();
        button.Owner().AddComponent<PassButtonEvent>();
        button.onClick.AddListener(Eval<Function>(Format("Noting('{0}')", name)));
    }
    finger.Click(kInside);
    EXPECT_EQ(Notes(), "top, middle, bottom");
}

TEST_F(PointerComponentsTest, OnlyStillTapsOnTheInterfaceAreReported) {
    Touchable<UITouchEffectComponent>(kArea);
    RunLua("PromptPanel = {ScreenClick = function(at) Note(at.x, at.y, at.z) end}");
    for (const Platform platform : {Platform::Android, Platform::Windows}) {
        Environment::Get().platform = platform;
        // Three gestures that must stay silent come before the one that counts: a drag of ten
        // pixels, a click where no control lies, and a click by a second finger made with 24.
        finger.Drag(kInside, {60, 50});
        finger.Click(kOutside);
        Finger(*this, 24).Click(kInside);
        finger.Click({30, 40});
        EXPECT_EQ(Notes(), "30 40 0");
    }
}

}  // namespace
}  // namespace noxa::test
