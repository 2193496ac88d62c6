/*
 * Checks how LuaBehaviour ties Lua handlers to controls: adding, replacing and removing them, what
 * they receive, and what happens when controls or the panel are destroyed. Handlers append a line
 * to the Lua list `calls`, and so does the fake Network.OnSocket with "active", so one list shows
 * both the calls and the activity reports in order. Child() makes a control known to Lua, and
 * TakeCalls() reads the list and empties it.
 */
#include "framework/lua/lua_behaviour.h"

#include "engine/gui/canvas/canvas.h"
#include "engine/gui/controls/button.h"
#include "engine/gui/controls/dropdown.h"
#include "engine/gui/controls/input_field.h"
#include "engine/gui/controls/plain_controls.h"
#include "engine/gui/controls/scroll_view.h"
#include "engine/gui/controls/slider.h"
#include "engine/gui/controls/toggle.h"
#include "engine/gui/rect_transform.h"
#include "engine/reflect/registry.h"
#include "framework/seams/interface_links.h"
#include "support/finger.h"
#include "support/framework/framework_test.h"

namespace noxa::test {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;
using Calls = std::vector<std::string>;

// Takes the place of the game's panel manager by registering under its type name. It records each
// change of order and supplies 42 as the default click sound.
struct Panels final : View, IPanelHost {
    static void Describe(TypeBuilder<Panels>& type) { type.Name("PanelManager"); }

    void OnPanelSiblingIndexChanged(LuaBehaviour* behaviour, int siblingIndex, bool) override {
        sorted.push_back(Format("{0} {1}", behaviour->Name(), siblingIndex));
    }
    int DefaultClickSoundID() const override { return 42; }

    Calls sorted;
};

// Registered as "UISound" with the field "pointerDownSound". Its default of 7 differs from the
// panel host's 42, so a test can tell a sound that was already there from one added by AddClick.
struct ClickSound final : Component {
    static void Describe(TypeBuilder<ClickSound>& type) {
        type.Name("UISound").Field("pointerDownSound", &ClickSound::id, Stored);
    }

    int id = 7;
};

struct Item final : Component, ItemEvents {};
struct Area final : Component, TouchInAreaEvents {};

class LuaBehaviourTest : public FrameworkTest {
protected:
    LuaBehaviourTest() {
        // The types are registered before Boot(), so their names are known by the time the scripts
        // run.
        TypeRegistry::Get().Add<Panels, ClickSound>();
        Boot();
        SetGlobal("panel", panel);
        // Handler(name) returns a function that records the name, the control's name and every
        // further argument, separated by spaces. A Network report with a different code would
        // appear as "?" and fail the comparison.
        RunLua(R"(
            calls = {}
            function Handler(name)
                return function(object, ...)
                    local words = {name, object.name}
                    for _, value in ipairs {...} do table.insert(words, tostring(value)) end
                    table.insert(calls, table.concat(words, " "))
                end
            end
            Network = {OnSocket = function(code) table.insert(calls, code == 100000108 and "active" or "?") end}
        )");
    }

    // The control is a child of the panel, so it can be bound by name as well as by object, and it
    // becomes a Lua global of the same name.
    RectTransform& Child(const std::string& name) {
        RectTransform& rect = RectTransform::Create(name, &panel->GetTransform());
        SetGlobal(name, rect.Owner());
        return rect;
    }

    // Steps once before reading, so reports that come with the next frame are included.
    Calls TakeCalls() {
        Step();
        const auto calls = Eval<Calls>("calls");
        RunLua("calls = {}");
        return calls;
    }

    // Created before the constructor's body runs, so the panel already exists when Boot() is
    // called.
    Ref<LuaBehaviour> panel = PlainControls::MakeOverlay("Panel", 0).Owner().AddComponent<LuaBehaviour>();
    Finger finger{*this};
};

TEST_F(LuaBehaviourTest, BindingAgainSwapsTheHandlerAndLetsGoOfTheFirst) {
    Button& button = PlainControls::MakeButton(Child("ok"), "OK");
    // The weak table does not keep the first handler alive, so once the second has replaced it
    // only a reference left in the panel could. A control name that is not found and a toggle
    // binding on a plain button are ignored without an error.
    RunLua(R"(
        weak = setmetatable({Handler("first")}, {__mode = "v"})
        panel:AddClick(ok, weak[1])
        panel:AddClick("ok", Handler("second"), 5)
        panel:AddClick("missing", Handler("never"))
        panel:AddToggle(ok, Handler("never"))
    )");
    finger.Click(button);
    EXPECT_THAT(TakeCalls(), ElementsAre("second ok 5", "active"));
    EXPECT_EQ(button.Owner().GetComponent<ClickSound>()->id, 42);
    LuaScriptMgr::Instance().LuaGC();
    EXPECT_TRUE(Eval("weak[1]").IsNil());

    RunLua("panel:DelClick(ok)");
    finger.Click(button);
    EXPECT_THAT(TakeCalls(), IsEmpty());
}

TEST_F(LuaBehaviourTest, AHandlerMayRebindItsControlAndCloseItsPanel) {
    Button& button = PlainControls::MakeButton(Child("ok"), "OK");
    button.Owner().AddComponent<ClickSound>();
    // The first click swaps the handler while it is running, and the new one must wait for the
    // next click, hence only "active". The second handler destroys its panel and collects garbage
    // before it reads param.word, so the function and its parameter have to stay alive until the
    // call returns.
    RunLua(R"(
        panel:AddClick(ok, function()
            panel:DelClick(ok)
            panel:AddClick(ok, function(_, param)
                Engine.Object.DestroyImmediate(panel.sceneObject)
                collectgarbage()
                table.insert(calls, param.word)
            end, {word = "closed"})
        end)
    )");
    // The button already had a click sound, so binding leaves its 7 alone.
    EXPECT_EQ(button.Owner().GetComponent<ClickSound>()->id, 7);
    finger.Click(button);
    EXPECT_THAT(TakeCalls(), ElementsAre("active"));
    finger.Click(button);
    EXPECT_THAT(TakeCalls(), ElementsAre("closed", "active"));
    EXPECT_FALSE(panel);
}

TEST_F(LuaBehaviourTest, EachKindPassesItsValueAndOnlySomeReportActivity) {
    auto& toggle = PlainControls::MakeToggle(Child("toggle"), "");
    auto& slider = PlainControls::MakeSlider(Child("slider"));
    auto& scroll = PlainControls::MakeScrollView(Child("scroll"));
    auto& drop = PlainControls::MakeDropdown(Child("drop"), {"a", "b"});
    auto& field = PlainControls::MakeInputField(Child("field"), "");
    auto& sdf = PlainControls::MakeSdfInputField(Child("sdf"), "");
    auto& area = Child("area").Owner().AddComponent<Area>();
    Step();
    // Lua formats the vector itself, so the expected text does not depend on how vectors are
    // printed.
    const std::string point = Eval<std::string>("tostring(Engine.Vector2.New(0, 1))");
    // Each case binds a handler with the parameter "p", operates the control, then unbinds and
    // operates it again. Sliders, scroll views and the sdf input field call the handler without
    // reporting activity, while a touch in an area reports it twice. The slider moves by 0.25 each
    // time, from 0 to 0.25 and then to 0.5, so its silence after unbinding is not due to an
    // unchanged value.
    const std::tuple<const char*, const char*, std::function<void()>, Calls> cases[] = {
        {"Toggle", "toggle", [&] { toggle.onValueChanged.Fire(true); }, {"on toggle true p", "active"}},
        {"SliderValueChanged", "slider", [&] { slider.SetValue(slider.GetValue() + 0.25f); }, {"on slider 0.25 p"}},
        {"ScrollValueChanged",
         "scroll",
         [&] {
             scroll.onValueChanged.Fire({0, 1});
         },
         {"on scroll " + point + " p"}},
        {"DropDownValueChanged", "drop", [&] { drop.onValueChanged.Fire(1); }, {"on drop 1 p", "active"}},
        {"InputFieldEndEdit", "field", [&] { field.onEndEdit.Fire("x"); }, {"on field x p", "active"}},
        {"InputFieldValueChanged", "field", [&] { field.onValueChanged.Fire("x"); }, {"on field x p", "active"}},
        {"InputFieldEndEdit", "sdf", [&] { sdf.onEndEdit.Fire("x"); }, {"on sdf x p"}},
        {"InputFieldValueChanged", "sdf", [&] { sdf.onValueChanged.Fire("x"); }, {"on sdf x p"}},
        {"TouchInAreaEvent", "area", [&] { area.OnTouchInArea.Fire(true); }, {"on area true p", "active", "active"}},
    };
    for (const auto& [kind, control, operate, expected] : cases) {
        SCOPED_TRACE(Format("{0} on {1}", kind, control));
        RunLua(Format("panel:Add{0}({1}, Handler('on'), 'p')", kind, control));
        operate();
        EXPECT_EQ(TakeCalls(), expected);
        RunLua(Format("panel:Del{0}({1})", kind, control));
        operate();
        EXPECT_THAT(TakeCalls(), IsEmpty());
    }
}

TEST_F(LuaBehaviourTest, ItsDestructionTakesTheListenersOffTheControlsThatRemain) {
    // The item stands outside the panel and survives it, so listeners left behind would still be
    // attached.
    auto& item = SceneObject::Create("item").AddComponent<Item>();
    SetGlobal("item", item.Owner());
    Button& gone = PlainControls::MakeButton(Child("gone"), "");
    RunLua("panel:AddItemEvent(item, Handler('click'), Handler('hold')); panel:AddClick(gone, Handler('never'))");
    item.onClick.Fire();
    item.onLongpress.Fire(true);
    // The panel still has a binding for this button, and its own destruction below has to cope
    // with the control being gone.
    gone.Owner().DestroyImmediate();
    EXPECT_THAT(TakeCalls(), ElementsAre("click item", "hold item true"));

    panel->DestroyImmediate();
    EXPECT_EQ(item.onClick.Count() + item.onLongpress.Count(), 0u);
}

TEST_F(LuaBehaviourTest, PanelsAreSortedInTheirFirstFrameAndWhenTheyMove) {
    const auto makePanel = [&](const std::string& name) -> Transform& {
        SceneObject& object = Child(name).Owner();
        // Only panels with a canvas assigned are reported; the fixture's own panel has none and
        // does not appear in the list.
        object.AddComponent<LuaBehaviour>().canvas = object.AddComponent<Canvas>();
        return object.GetTransform();
    };
    Transform& bag = makePanel("bag");
    makePanel("map");
    Step(2);
    // Moving "bag" to the end changes both indices, so both panels report again. Exactly four
    // entries show that nothing is reported in frames without a change.
    bag.SetAsLastSibling();
    Step(2);
    EXPECT_THAT(View::GetPanelManager<Panels>()->sorted, ElementsAre("bag 0", "map 1", "bag 1", "map 0"));

    // The scripts close a panel through its canvas.
    RunLua("bag = Engine.SceneObject.Find('bag'):GetComponent('LuaBehaviour')");
    EXPECT_EQ(Eval<int>("bag.lastSiblingIndex"), 1);
    EXPECT_EQ(Eval<std::string>("bag.canvas.sceneObject.name"), "bag");
}

}  // namespace
}  // namespace noxa::test
