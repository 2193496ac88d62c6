/*
 * Drives the interface controls with simulated fingers, keys and a scripted replay, then compares
 * the events they sent, their state and some drawn pixels. Events are written as text into one
 * list, so a single comparison checks their values, their order and the absence of extra ones.
 * Reading the list empties it, and each check therefore covers what happened since the last.
 * Screen positions count from the bottom left, except inside an immediate area, which counts from
 * the top.
 */
#include "engine/core/text.h"
#include "engine/gfx/resources/sprite.h"
#include "engine/gui/canvas/canvas_group.h"
#include "engine/gui/controls/button.h"
#include "engine/gui/controls/dropdown.h"
#include "engine/gui/controls/immediate_panel.h"
#include "engine/gui/controls/input_field.h"
#include "engine/gui/controls/scroll_view.h"
#include "engine/gui/controls/slider.h"
#include "engine/gui/controls/toggle.h"
#include "engine/gui/text/text.h"
#include "engine/input/replay.h"
#include "engine/scene/template.h"
#include "support/finger.h"
#include "support/overlay.h"
#include "support/pixel_test.h"

namespace noxa::test {
namespace {

using namespace testing;

class ControlsTest : public EngineTest, public Overlay {
protected:
    template <class T>
    void Record(Event<T>& event, std::string name) {
        // The name is copied into the connection, but the list is reached through this fixture,
        // which has to outlive the event's use.
        event.Connect([this, name](T value) { heard.push_back(Format("{0} {1}", name, value)); });
    }
    std::string Heard() { return text::Join(std::exchange(heard, {}), ", "); }

    Finger finger{*this};
    std::vector<std::string> heard;
};

TEST_F(ControlsTest, AScreenOfEveryControlIsOperatedByAReplay) {
    OpenScreen(640, 400);
    PlainControls::MakePanel(Box({0, 0, 640, 400}));
    PlainControls::MakeLabel(Box({20, 355, 300, 30}), "Settings 设置");
    PlainControls::MakeButton(Box({20, 20, 280, 40}), "Apply").onClick.Connect([this] { heard.push_back("apply"); });
    auto& group = canvas.Owner().AddComponent<ToggleGroup>();
    for (const auto& [name, x] : {std::pair("Music", 20.f), {"Silence", 160.f}}) {
        Toggle& toggle = PlainControls::MakeToggle(Box({x, 310, 130, 30}), name);
        toggle.SetGroup(group);
        Record(toggle.onValueChanged, name);
    }
    Record(PlainControls::MakeSlider(Box({20, 270, 216, 20})).onValueChanged, "volume");
    Record(PlainControls::MakeInputField(Box({20, 210, 280, 36}), "Name").onEndEdit, "name");
    Record(PlainControls::MakeSdfInputField(Box({20, 160, 280, 36}), "Guild").onEndEdit, "guild");
    Record(PlainControls::MakeDropdown(Box({340, 310, 280, 36}), {"Low", "Medium", "High"}).onValueChanged, "quality");
    ScrollView& view = PlainControls::MakeScrollView(Box({340, 20, 280, 180}));
    // Without inertia the content stops where the finger leaves it, so the row under a later click
    // is known.
    view.inertia = false;
    // Twelve rows of 40 make 480, which leaves 300 to scroll in a view 180 high.
    view.content->SetSizeDelta({0, 480});
    for (int row = 0; row < 12; ++row) {
        PlainControls::MakeButton(Box({4, 442.f - row * 40, 272, 36}, view.content.Get()),
                                  Format("Server {0}", row + 1))
            .onClick.Connect([this, row] { heard.push_back(Format("server {0}", row + 1)); });
    }

    // Each line starts with its frame. The second click on Silence reports nothing, since the
    // group keeps its last toggle on. The slider drag passes 78, 128 and 178, a quarter of the
    // range for each 50 pixels. Backspace removes the x before the click on the next field ends
    // the edit. The list drag moves 150 of 300, so y 180 falls on content height 310, inside the
    // fifth button, which spans 282 to 318. The last click leaves the dropdown open.
    Replay::Parse(R"(
        2 click 40 325
        4 click 180 325
        6 click 180 325
        8 drag 78 280 178 280 2
        12 click 100 228
        14 text Aria剑x
        15 key Backspace
        17 click 100 178
        19 text Dawn
        20 key Return
        22 click 400 328
        25 click 400 235
        28 drag 400 40 400 190 5
        36 click 400 180
        38 click 100 40
        40 click 400 328
        )",
                  "tour")
        .Play();
    Step(48);

    EXPECT_EQ(Heard(),
              "Music True, Music False, Silence True, volume 0.25, volume 0.5, volume 0.75, name Aria剑, guild Dawn, "
              "quality 2, server 5, apply");
    EXPECT_NEAR(view.VerticalNormalizedPosition(), 0.5, 1e-4);
    KeepScreenshot("controls");
    const auto accent = IsColor(242, 184, 64);
    EXPECT_THAT(PixelAt(38, 325), Not(accent));
    EXPECT_THAT(PixelAt(178, 325), accent);
    // At 0.75 the slider is filled as far as about 178, so 160 is coloured and 200 is not.
    EXPECT_THAT(PixelAt(160, 280), accent);
    EXPECT_THAT(PixelAt(200, 280), Not(accent));
    EXPECT_THAT(PixelAt(358, 235), accent) << "the open list marks the choice";

    // The point lies on the Apply button, which must not hear this click.
    finger.Click({100, 40});
    EXPECT_EQ(Heard(), "") << "a click outside only closes the list";
    EXPECT_THAT(PixelAt(358, 235), Not(accent));
}

TEST_F(ControlsTest, AButtonShowsItsStateAndObeysItsGroup) {
    auto& button = Touchable<Button>({0, 0, 50, 50});
    button.onClick.Connect([this] { heard.push_back("click"); });
    Sprite &pressed = Create<Sprite>(), &disabled = Create<Sprite>();
    button.SetTransition(Transition::SpriteSwap);
    button.SetSpriteState({.pressedSprite = pressed, .disabledSprite = disabled});
    const auto& image = *button.Owner().GetComponent<Image>();
    Step();
    finger.Press({10, 10});
    EXPECT_EQ(image.OverrideSprite(), &pressed);
    finger.Release();
    EXPECT_EQ(image.OverrideSprite(), nullptr);
    // The group disables the button from above. The next click changes the sprite but is not
    // reported, so one click in total is heard.
    canvas.Owner().AddComponent<CanvasGroup>().SetInteractable(false);
    finger.Click(button);
    EXPECT_EQ(image.OverrideSprite(), &disabled);
    EXPECT_EQ(Heard(), "click");
}

TEST_F(ControlsTest, ASliderFromContentClampsRoundsAndSpeaksOnlyOfChanges) {
    const Json content = Json::Parse(R"({"name": "Level", "components": [
        {"type": "Slider", "value": 7, "minValue": 2, "maxValue": 10, "wholeNumbers": true}]})");
    auto& slider = *Instantiate(Template::Load(content, "test")).GetComponent<Slider>();
    // The content gives the value before its limits, so it must not be clamped against limits that
    // have yet to be read.
    EXPECT_EQ(slider.GetValue(), 7);
    Record(slider.onValueChanged, "level");
    // 7.2 rounds to the present 7 and is silent, 99 becomes 10, 12 is 10 again, NAN is ignored,
    // and -1 becomes 2. Raising the minimum to 4 then moves the value once more.
    for (const float value : {7.2f, 99.f, 12.f, NAN, -1.f}) slider.SetValue(value);
    slider.SetMinValue(4);
    EXPECT_EQ(Heard(), "level 10, level 2, level 4");
}

TEST_F(ControlsTest, AFieldEditsByCharactersWithinItsRules) {
    InputField& field = PlainControls::MakeInputField(Box({0, 0, 100, 36}), "Name");
    Record(field.onEndEdit, "end");
    field.characterLimit = 5;
    // Typed before the field has focus, so none of it may arrive.
    finger.Type("unheard");
    finger.Click(field);
    // The limit counts characters, not bytes: six are typed and the d is dropped. The keys that
    // follow cut the first character and paste it at the end.
    finger.Type("长剑abcd");
    finger.Tap(KeyCode::Home);
    finger.Tap(KeyCode::RightArrow, KeyCode::LeftShift);
    finger.Tap(KeyCode::X, KeyCode::LeftControl);
    finger.Tap(KeyCode::End);
    finger.Tap(KeyCode::V, KeyCode::LeftControl);
    EXPECT_EQ(field.GetText(), "剑abc长");
    EXPECT_FALSE(field.Placeholder()->Enabled());
    finger.Tap(KeyCode::Escape);
    // Escape gives up the edit and restores the text from before it, which was empty, so nothing
    // follows the name.
    EXPECT_EQ(Heard(), "end ");

    field.SetContentType(InputField::ContentType::DecimalNumber);
    field.SetText("-1x.5.-");
    // The filter drops the x, the second point and the minus that isn't in front.
    EXPECT_EQ(field.GetText(), "-1.5");
    field.SetContentType(InputField::ContentType::Password);
    Step();
    EXPECT_EQ(field.TextComponent()->GetText(), "****");
}

TEST_F(ControlsTest, ALongTextScrollsWithTheCaret) {
    InputField& field = PlainControls::MakeInputField(Box({0, 0, 100, 50}), "");
    finger.Click(field);
    finger.Type("the quick brown fox jumps");
    // The text component holds just the part that fits, so its content shows which way the field
    // has scrolled.
    EXPECT_THAT(field.TextComponent()->GetText(), AllOf(EndsWith("jumps"), Not(HasSubstr("quick"))));
    finger.Tap(KeyCode::Home);
    EXPECT_THAT(field.TextComponent()->GetText(), AllOf(StartsWith("the"), Not(HasSubstr("fox"))));

    field.multiLine = true;
    field.SetText("one\ntwo\nsix\nten");
    finger.Tap(KeyCode::End);
    EXPECT_EQ(field.TextComponent()->GetText(), "six\nten");
    finger.Tap(KeyCode::UpArrow);
    finger.Tap(KeyCode::Return);
    // The lines are equally long, so moving up from the end of ten lands at the end of six, and
    // the break goes in there.
    EXPECT_EQ(field.GetText(), "one\ntwo\nsix\n\nten");
}

TEST_F(ControlsTest, AScrollViewCoastsSpringsBackAndClamps) {
    ScrollView& view = PlainControls::MakeScrollView(Box({0, 0, 200, 200}));
    view.content->SetSizeDelta({0, 5000});
    const auto offset = [&] { return view.content->AnchoredPosition().y; };
    finger.Drag({50, 190}, {50, 10});
    // Pulled 180 past the top, the content follows by less than 100, because it resists beyond its
    // edge.
    EXPECT_THAT(offset(), AllOf(Lt(0), Gt(-100)));
    Step(60);
    EXPECT_NEAR(offset(), 0, 1e-3);
    EXPECT_NEAR(view.VerticalNormalizedPosition(), 1, 1e-5);

    finger.Drag({50, 10}, {50, 110});
    Step(200);
    // The finger moved just 100, so the rest is coasting. The velocity must then reach exactly
    // zero rather than creep on.
    EXPECT_GT(offset(), 200);
    EXPECT_EQ(view.velocity, Vector2());

    view.movementType = ScrollView::MovementType::Clamped;
    view.SetVerticalNormalizedPosition(0);
    finger.Drag({50, 10}, {50, 110});
    // The content is 5000 high and the view 200, so 4800 is the far end, and a clamped view can't
    // be dragged beyond it.
    EXPECT_EQ(offset(), 4800);
    Input::Post(WheelEvent{{0, 2}});
    Step();
    // Two wheel notches move the content back by 80.
    EXPECT_EQ(offset(), 4720);
}

struct DoorPanel : ImmediatePanel {
    // What exists on screen follows from the calls made here: a control whose call is left out in
    // a frame disappears.
    void OnGui(ImmediateGui& gui) override {
        gui.BeginArea({30, 30, 400, 300});
        gui.Label(open ? "Open" : "Shut");
        if (!open) word = gui.TextField(word);
        // The word starts with the digit zero, since the field begins as 0 and the test types pen
        // after it.
        if (gui.Button("Knock")) open = word == "0pen";
        gui.EndArea();
    }

    std::string word = "0";
    bool open = false;
};

TEST_F(ControlsTest, ImmediateControlsFollowTheCallsOfEachFrame) {
    auto& panel = SceneObject::Create().AddComponent<DoorPanel>();
    Step();
    finger.Click(*SceneObject::FindAny<InputField>());
    finger.Type("pen");
    // Areas are measured from the top and fingers from the bottom of a screen 720 high. This skips
    // the margin of 30 and two rows of 36, then goes 10 into the third, the button.
    finger.Click({100, 720 - 30 - 2 * 36 - 10});
    Step();
    EXPECT_TRUE(panel.open);
    EXPECT_EQ(SceneObject::FindAny<InputField>(), nullptr);
    EXPECT_EQ(SceneObject::FindAny<Text>()->GetText(), "Open");
    panel.SetEnabled(false);
    // Disabling the panel removes its controls at once, with no step in between.
    EXPECT_EQ(SceneObject::FindAny<Button>(), nullptr);
}

}  // namespace
}  // namespace noxa::test
