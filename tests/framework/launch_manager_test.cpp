/*
 * Checks the launch screen by building its panel by hand and sending it messages from Lua, as the
 * game's scripts do. Show() prepares the version data, the controls and the Lua shortcut Send; the
 * tests then look at texts, visibility and, for the bar, at drawn pixels. Settings that decide how
 * the view behaves, such as IsSubmitMode, have to be in place before Show().
 */
#include "framework/startup/launch_manager.h"

#include "engine/gfx/resources/picture.h"
#include "engine/gfx/resources/sprite.h"
#include "engine/gui/canvas/canvas.h"
#include "engine/gui/controls/plain_controls.h"
#include "engine/gui/controls/slider.h"
#include "engine/gui/graphics/image.h"
#include "engine/gui/rect_transform.h"
#include "engine/gui/text/text.h"
#include "framework/seams/launch_state.h"
#include "resources/data/version_handle.h"
#include "support/framework/framework_test.h"
#include "support/pixel_test.h"

namespace noxa::test {
namespace {

class LaunchManagerTest : public FrameworkTest {
protected:
    // Empty tips leave the setting out altogether, so the label keeps "no tip". The controls are
    // assigned before Boot(), and thus before a script can send the first message.
    void Show(const std::string& tips) {
        LaunchState::Get().ServerVersion = std::make_shared<GP_VersionHandle>();
        if (!tips.empty()) LaunchState::Get().ServerVersion->SetValue("LoadingTips", tips);

        Transform& canvas = PlainControls::MakeOverlay("Launch", 0).GetTransform();
        view = canvas.Owner().AddComponent<LaunchManager>();
        view->LaucherPanel = Place(canvas, {0, 0, 320, 120});
        Transform& panel = *view->LaucherPanel;
        view->backASImg = PlainControls::MakePanel(*view->LaucherPanel);
        view->Message = PlainControls::MakeLabel(Place(panel, {20, 80, 280, 30}), "");
        view->ProcessText = PlainControls::MakeLabel(Place(panel, {20, 80, 280, 30}), "");
        view->Tips = PlainControls::MakeLabel(Place(panel, {20, 10, 280, 30}), "no tip");
        view->Process = PlainControls::MakeSlider(Place(panel, {20, 50, 280, 20}));
        Boot();
        RunLua("Send = LuaHelper.SendMessageCommand");
    }

    static RectTransform& Place(Transform& parent, Rect area) {
        RectTransform& rect = RectTransform::Create("Part", &parent);
        // With both anchors in the parent's lower left corner, the offsets are plain coordinates
        // within the parent, which lets a test work out where a control is drawn.
        rect.SetAnchors({0, 0}, {0, 0});
        rect.SetOffsets(area.Min(), area.Max());
        return rect;
    }

    // A control also counts as hidden when one of its parents is inactive.
    static bool IsShown(const Ref<Component>& control) { return control->Owner().ActiveInHierarchy(); }

    Ref<LaunchManager> view;
};

TEST_F(LaunchManagerTest, AScriptFillsHalfTheBar) {
    OpenScreen(320, 120);
    Show("");
    RunLua("Send('ShowMessage', 'Loading '); Send('ChangeProgress', 0)");
    Step();
    // The bar spans x = 20 to 300, so half of it ends at 160. The pixel at 100 must change and the
    // one at 220 must not; the empty bar is sampled first for comparison.
    const Color32 empty = PixelAt(100, 60);
    // The progress may arrive as text as well as a number.
    RunLua("Send('ChangeProgress', '0.5')");
    Step();
    KeepScreenshot("launch_view");
    EXPECT_EQ(view->Message->GetText(), "Loading 50.0%");
    EXPECT_NE(PixelAt(100, 60), empty);
    EXPECT_EQ(PixelAt(220, 60), empty);
    EXPECT_EQ(view->Tips->GetText(), "no tip");

    // Values above 1 are limited to 1, so 7 reads as 100.0%.
    RunLua("Send('ChangeProgress', 7)");
    EXPECT_EQ(view->Message->GetText(), "Loading 100.0%");
    // The vector holds the amount done and the total: 3 / 4 = 0.75. A total of 0 must not be
    // divided by; it gives a full bar, which is hidden.
    RunLua("Send('ShowProgress', Engine.Vector2.New(3, 4))");
    EXPECT_TRUE(IsShown(view->Process) && view->Process->GetValue() == 0.75f);
    RunLua("Send('ShowProgress', Engine.Vector2.New(0, 0))");
    EXPECT_TRUE(!IsShown(view->Process) && view->Process->GetValue() == 1);
}

TEST_F(LaunchManagerTest, TipsChangeUntilThePanelIsHidden) {
    Show("one;two");
    std::set<std::string> seen;
    // Each round advances 20 x 0.25 = 5 units of time, long enough for the tip to change. The set
    // removes repeats and sorts, so the order in which the tips appear does not matter.
    for (int tip = 0; tip < 20; ++tip, Step(20, 0.25)) seen.insert(view->Tips->GetText());
    EXPECT_THAT(seen, testing::ElementsAre("one", "two"));

    RunLua("Send('ShowLaunchPanel', false)");
    // The label is emptied so that any further change of tip would show. The 30 x 0.25 = 7.5 units
    // that follow exceed the 5 of a round above.
    view->Tips->SetText("");
    Step(30, 0.25);
    EXPECT_FALSE(IsShown(view->LaucherPanel));
    EXPECT_EQ(view->Tips->GetText(), "");
}

TEST_F(LaunchManagerTest, ABuildInReviewShowsTheMessageAlone) {
    // In this mode the message goes to ProcessText without a percentage, the bar stays hidden even
    // after a progress message, and the configured tip is not used.
    LaunchState::Get().IsSubmitMode = true;
    Show("one");
    RunLua("Send('ShowMessage', 'Wait'); Send('ChangeProgress', 0.5)");
    EXPECT_EQ(view->ProcessText->GetText(), "Wait");
    EXPECT_TRUE(IsShown(view->ProcessText));
    EXPECT_FALSE(IsShown(view->Process) || IsShown(view->Message));
    EXPECT_EQ(view->Tips->GetText(), "no tip");

    view->LoadPNGtoSprite(home.Write("back.png", AsText(Picture(6, 4).EncodePng())));
    EXPECT_EQ(view->backASImg->GetSprite()->rect.Size(), Vector2(6, 4));
}

}  // namespace
}  // namespace noxa::test
