/*
 * Drives the panel manager through Lua and checks where panels land in the scene, which one is
 * drawn and clicked, and how a message box gets its answer. The fixture installs small panel
 * bundles, boots the scripts and sets Lua globals that the tests read back with Eval. A test that
 * opens panels calls MakeUiRoot first, because creating one without a root ends in an error. A
 * panel may arrive some frames after the request, so the tests step the application before they
 * look.
 */
#include "engine/gui/canvas/canvas.h"
#include "engine/gui/text/text.h"
#include "support/pixel_test.h"
#include "support/ui/ui_test.h"
#include "ui/panels/canvas_order_modifier.h"
#include "ui/panels/message_box.h"

namespace noxa::test {

namespace {

// Counts the order callbacks and ignores their argument, so a test can tell that a panel was told
// once even while it is inactive.
struct OrderProbe final : Component, ICanvasOrderModifier {
    void OnCanvasOrderChanged(bool) override { ++calls; }
    int calls = 0;
};

/// A button of one colour, which reaches from the screen's left edge to a share of its width.
Files Sheet(const std::string& name, const std::string& color, float reach) {
    // Doubled braces are literal ones for Format. The share becomes anchorMax.x, so 0.5 on a
    // screen 64 wide covers x from 0 to 32.
    return {{name + "Panel.template", Format(R"({{"components": [{{"type": "RectTransform", "anchorMin": [0, 0],
        "anchorMax": [{1}, 1]}}, {{"type": "Image", "color": "{0}"}}, {{"type": "Button", "transition": "None"}},
        {{"type": "OrderProbe"}}]}})",
                                             color, reach)}};
}

class PanelManagerTest : public UiTest {
protected:
    PanelManagerTest() {
        TypeRegistry::Get().Add(TypeOf<OrderProbe>(), "");
        // Blue covers half the width so that the panel below it shows on the right. Own brings its
        // own Canvas, which changes the path it is placed under.
        Install({{"ui/red", Sheet("Red", "#f00", 1)},
                 {"ui/green", Sheet("Green", "#0f0", 1)},
                 {"ui/blue", Sheet("Blue", "#00f", 0.5f)},
                 {"ui/own",
                  {{"OwnPanel.template", R"({"components": [{"type": "RectTransform"}, {"type": "Canvas"}]})"}}}});
        Boot();
        RunLua(R"(manager, sounds = LuaHelper.GetPanelManager(), ""
                  SoundManager = {PlayUISound = function(id, time) sounds = sounds .. id .. "/" .. time .. " " end})");
    }

    // The callback stores the panel in a Lua global called name, so name must be a valid Lua
    // identifier. Opening the same name twice in one test would find the old global already set
    // and not wait for the new panel.
    SceneObject& Open(const std::string& name, int layer, bool isTop = true) {
        RunLua(Format("manager:CreatePanel('{0}', {1}, {2}, function(panel) {0} = panel end)", name, layer,
                      isTop ? "true" : "false"));
        StepUntil([&] { return !Eval(name).IsNil(); });
        return *Eval<Ref<SceneObject>>(name);
    }

    static Canvas& CanvasOf(const SceneObject& panel) { return *panel.GetComponentInParent<Canvas>(); }
};

TEST_F(PanelManagerTest, LayersAndSiblingsDecideWhatShowsAndWhatIsClicked) {
    OpenScreen(64, 36);
    MakeUiRoot();
    RunLua("manager.defaultOpenPanelSound = 7");
    // A braced list is evaluated from left to right, so Green opens after Red on layer 0 and lies
    // above it. Blue is opened first but wins through its higher layer.
    const std::array panels{&Open("Blue", 2), &Open("Red", 0), &Open("Green", 0)};
    EXPECT_EQ(panels[0]->Path(), "Interface/UIRoot/2/Canvas_BluePanel/BluePanel");
    EXPECT_FALSE(panels[2]->ActiveSelf());
    EXPECT_EQ(panels[2]->GetComponent<OrderProbe>()->calls, 1);
    EXPECT_EQ(CanvasOf(*panels[0]).SortingOrder(), 3000);
    EXPECT_EQ(CanvasOf(*panels[2]).PlaneDistance(), 8990);
    // Opening alone is silent. The default sound is heard once for each panel when SetActive shows
    // it below.
    EXPECT_EQ(Eval<std::string>("sounds"), "");

    // The loop variable is new in each round, so each click handler keeps its own panel.
    RunLua(R"(for _, panel in ipairs{Blue, Red, Green} do
                  panel:GetComponent("LuaBehaviour"):AddClick(panel, function() clicked = panel.name end)
                  panel:SetActive(true)
              end)");
    Step(2);
    EXPECT_EQ(Eval<std::string>("sounds"), "7/1 7/1 7/1 ");
    // Blue ends at x = 32, so x = 10 shows Blue and x = 50 shows the upper panel of layer 0.
    EXPECT_THAT(PixelAt(10, 18), IsColor(0, 0, 255));
    EXPECT_THAT(PixelAt(50, 18), IsColor(0, 255, 0));
    finger.Click({50, 18});
    EXPECT_EQ(Eval<std::string>("clicked"), "GreenPanel");

    // Moving Green's canvas down must change drawing and clicking together, so the same point is
    // checked for both.
    Panels().ToBottom(CanvasOf(*panels[2]));
    Step();
    EXPECT_THAT(PixelAt(50, 18), IsColor(255, 0, 0));
    finger.Click({50, 18});
    EXPECT_EQ(Eval<std::string>("clicked"), "RedPanel");
}

TEST_F(PanelManagerTest, APanelThatIsNotTopOnlySortsLowUntilItIsActive) {
    MakeUiRoot();
    // A panel with its own Canvas sits directly under its layer, without the Canvas_ parent that
    // BluePanel has above.
    EXPECT_EQ(Open("Own", 1).Path(), "Interface/UIRoot/1/OwnPanel");
    SceneObject& panel = Open("Red", 1, false);
    EXPECT_EQ(CanvasOf(panel).SortingOrder(), 2000);
    panel.SetActive(true);
    Step(2);
    EXPECT_EQ(CanvasOf(panel).SortingOrder(), 2010);
}

TEST_F(PanelManagerTest, AFailedSetUpReleasesItsFunctionUncalled) {
    // The table has weak values, so held[1] lives only as long as something else refers to the
    // function. No UI root was made, which is what makes the set-up fail.
    RunLua(
        R"(held = setmetatable({function() called = held end}, {__mode = "v"}); manager:CreatePanel("Red", 0, true, held[1]))");
    StepUntil([&] { return log.TakeError("no \"UIRoot\""); });
    Step(3);
    // The second collection frees what was still held by objects finalized in the first.
    RunLua("collectgarbage(); collectgarbage(); assert(not called and not held[1])");
}

TEST_F(PanelManagerTest, TheMessageBoxIsAnsweredThroughTheListenersOfItsTemplate) {
    // With no box in the scene the answer is already done, so a caller that waits for it is not
    // stuck.
    EXPECT_TRUE(QZMessageBox::ShowMessageBox("", "", MessageBoxType::Confirm)->IsDone());
    // Builds a button with a text child. Its listener names a method on the object called Box, so
    // the click travels through template data and not through code in the test.
    const auto part = [](const char* name, const char* label, const char* handler) {
        return Format(
            R"({{"name": "{0}", "components": [{{"type": "RectTransform"}}, {{"type": "Button", "onClick": [{{"target": "#Box", "method": "{2}"}}]}}],
                         "children": [{{"name": "{1}", "components": [{{"type": "Text"}}]}}]}})",
            name, label, handler);
    };
    SceneObject& box = Spawn(Format(
        R"({{"name": "Box", "components": [{{"type": "Canvas"}}, {{"type": "GraphicRaycaster"}}, {{"type": "QZMessageBox"}}],
                                       "children": [{0}, {1}, {2}, {3}, {4}]}})",
        part("TitleBack", "Title", ""), part("MsgBack", "Msg", ""), part("ConfirmBtn", "Text", "OnConfirmBtnClick"),
        part("OkBtn", "Text", "OnOkBtnClick"), part("CancelBtn", "Text", "OnCancelBtnClick")));

    const auto answer = QZMessageBox::ShowMessageBox("Notice", "Saved", MessageBoxType::Confirm);
    const SceneObject& label = box.GetTransform().Find("ConfirmBtn/Text")->Owner();
    EXPECT_EQ(label.GetComponent<Text>()->GetText(), "OK");
    EXPECT_FALSE(answer->IsDone());
    // The click lands on the label, which has no listener itself, and reaches the button that is
    // its parent.
    finger.Click(label);
    EXPECT_EQ(answer->result, MessageBoxResult::Confirm);
    EXPECT_FALSE(box.ActiveSelf());
}

}  // namespace

}  // namespace noxa::test
