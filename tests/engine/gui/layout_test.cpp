/*
 * Checks where rectangles end up, first through anchors, canvas scaling and cameras, then through
 * the layout groups. Anchored rectangles answer at once after a setter, while scaling and layout
 * take effect in a Step, so those tests step before they measure.
 */
#include "engine/gfx/cameras/camera.h"
#include "engine/gfx/device/screen.h"
#include "engine/gui/canvas/canvas_scaler.h"
#include "engine/gui/layout/content_size_fitter.h"
#include "engine/gui/layout/grid_layout_group.h"
#include "engine/gui/layout/layout_element.h"
#include "engine/gui/layout/linear_layout_group.h"
#include "engine/gui/rect_mapping.h"
#include "engine/gui/text/text.h"
#include "engine/scene/template.h"
#include "gui_test.h"

namespace noxa::test {
namespace {

using Rectangles = GuiTest;
using Layouts = GuiTest;

TEST_F(Rectangles, FollowTheirAnchorsAtOnce) {
    RectTransform& parent = Box({100, 100, 400, 200});
    RectTransform& bar = RectTransform::Create("Bar", &parent);
    bar.SetAnchors({0, 1}, {0.5f, 1});
    bar.SetOffsets({10, -30}, {-10, 0});
    // The parent spans (100, 100) to (500, 300), so the bar runs from 100 + 10 to its middle at
    // 300 - 10, and 30 down from the top.
    EXPECT_THAT(OnScreen(bar), IsRect(110, 270, 180, 30));

    // Moves the parent's upper corner to (700, 400). It is now 600 wide, so the bar ends at 100 +
    // 300 - 10 = 390.
    parent.SetOffsetMax({700, 400});
    EXPECT_THAT(OnScreen(bar), IsRect(110, 370, 280, 30));
    EXPECT_THAT(bar.WorldCorners()[1], IsAt(110, 400));

    bar.SetPosition({300, 300, 0});
    // The anchors' reference point is a quarter along the parent's top edge, (250, 400), and the
    // position counts from there.
    EXPECT_THAT(bar.AnchoredPosition(), IsAt(50, -100));
    // The width changes about the pivot at x = 300, giving 250 to 350.
    bar.SetSizeWithCurrentAnchors(Axis::Horizontal, 100);
    EXPECT_THAT(OnScreen(bar), IsRect(250, 285, 100, 30));
}

// The flag decides what survives: true keeps the place on the screen, false keeps the offsets,
// which then count from the new parent at (500, 300).
TEST_F(Rectangles, KeepEitherTheirPlaceOrTheirAnchoringUnderANewParent) {
    RectTransform& other = Box({500, 300, 100, 100});
    RectTransform& kept = Box({10, 20, 30, 40});
    RectTransform& anchored = Box({10, 20, 30, 40});
    kept.SetParent(&other, true);
    anchored.SetParent(&other, false);
    EXPECT_THAT(OnScreen(kept), IsRect(10, 20, 30, 40));
    EXPECT_THAT(OnScreen(anchored), IsRect(510, 320, 30, 40));

    anchored.Stretch(5);
    // The copy takes over the stretched anchors, so a 50 by 60 parent less 5 on each side leaves
    // 40 by 50.
    EXPECT_THAT(OnScreen(Instantiate(anchored, &Box({0, 0, 50, 60}))), IsRect(5, 5, 40, 50));
}

TEST_F(Rectangles, TheScalerSizesTheCanvas) {
    using enum CanvasScaler::ScreenMatchMode;
    Screen::SetResolution(2560, 720);
    auto& scaler = canvas.Owner().AddComponent<CanvasScaler>();
    scaler.uiScaleMode = CanvasScaler::ScaleMode::ScaleWithScreenSize;
    scaler.referenceResolution = {640, 720};
    scaler.matchWidthOrHeight = 0.5f;

    // The screen is 4 times the reference in width and 1 time in height. Expand takes the smaller
    // factor, Shrink the larger, and an even match gives their geometric mean, 2.
    for (const auto& [mode, factor] : {std::pair(Expand, 1.f), {Shrink, 4.f}, {MatchWidthOrHeight, 2.f}}) {
        scaler.screenMatchMode = mode;
        Step();
        EXPECT_THAT(canvas.GetRectTransform().GetRect().Size(), IsAt(2560 / factor, 720 / factor));
        // The canvas shrinks in its own units but is scaled back up, so it still fills the screen.
        EXPECT_THAT(OnScreen(canvas.GetRectTransform()), IsRect(0, 0, 2560, 720));
    }
}

TEST_F(Rectangles, MapToTheScreenThroughAnyCamera) {
    auto& camera = SceneObject::Create("Eye").AddComponent<Camera>();
    camera.GetTransform().SetPosition({3, 4, 5});
    camera.GetTransform().SetEulerAngles({20, 40, 0});
    RectTransform& box = Box({100, 200, 60, 40});
    canvas.SetWorldCamera(camera);

    // Runs through an overlay, a perspective camera and an orthographic one. The camera is moved
    // and turned, yet the same screen points must come out each time.
    for (const int setUp : {0, 1, 2}) {
        canvas.SetRenderMode(setUp == 0 ? RenderMode::ScreenSpaceOverlay : RenderMode::ScreenSpaceCamera);
        camera.orthographic = setUp == 2;
        Step();
        const Camera* eye = canvas.EventCamera();
        EXPECT_THAT(RectMapping::WorldToScreenPoint(eye, box.Position()), IsAt(130, 220)) << setUp;
        // Local points count from the box's centre at (130, 220).
        EXPECT_THAT(RectMapping::ScreenPointToLocal(box, {140, 215}, eye).value(), IsAt(10, -5)) << setUp;
        EXPECT_TRUE(RectMapping::ContainsScreenPoint(box, {159, 239}, eye)) << setUp;
        EXPECT_FALSE(RectMapping::ContainsScreenPoint(box, {161, 239}, eye)) << setUp;
        EXPECT_THAT(RectMapping::ScreenPointOf("Box").value(), IsAt(130, 220)) << setUp;
        // The fraction picks a point in the box: 100 + 0.25 * 60 = 115, and its top at 240.
        EXPECT_THAT(RectMapping::ScreenPointOf("Box", {0.25f, 1}).value(), IsAt(115, 240)) << setUp;
    }
    box.Owner().SetActive(false);
    EXPECT_FALSE(RectMapping::ScreenPointOf("Box"));
    EXPECT_FALSE(RectMapping::ScreenPointOf("Eye")) << "not a rectangle";
}

TEST_F(Layouts, ARowGivesMinimumThenPreferredThenSpareRoom) {
    auto& row = Add<HorizontalLayoutGroup>({0, 0, 100, 50});
    row.SetPadding({10, 10, 5, 5});
    row.SetSpacing(10);
    // Otherwise the fixed child would get a share of the spare room too.
    row.SetChildForceExpandWidth(false);
    auto& fixed = Add<LayoutElement>({}, &row.GetTransform());
    auto& elastic = Add<LayoutElement>({}, &row.GetTransform());
    for (LayoutElement* each : {&fixed, &elastic}) {
        each->SetMinWidth(20);
        each->SetPreferredWidth(60);
    }
    elastic.SetFlexibleWidth(1);
    // An ignored child must not even cost a gap, or the positions below would shift.
    Add<LayoutElement>({}, &row.GetTransform()).SetIgnoreLayout(true);

    // Padding and one gap take 30. Of 50 that leaves 20, less than the minimums, so both keep 20
    // and overflow. Of 110 it leaves 80, split evenly. Of 250 it leaves 220: each gets its
    // preferred 60, and the other 100 goes to the flexible child.
    for (const auto [width, first, second] : {std::array{50.f, 20.f, 20.f}, {110, 40, 40}, {250, 60, 160}}) {
        row.GetRectTransform().SetOffsetMax({width, 50});
        Step();
        EXPECT_THAT(OnScreen(fixed.GetRectTransform()), IsRect(10, 5, first, 40));
        EXPECT_THAT(OnScreen(elastic.GetRectTransform()), IsRect(20 + first, 5, second, 40));
    }

    elastic.Owner().SetActive(false);
    row.SetChildAlignment(Alignment::MiddleRight);
    Step();
    // An inactive child gives up its room and its gap, so the other ends at 250 - 10.
    EXPECT_THAT(OnScreen(fixed.GetRectTransform()), IsRect(180, 5, 60, 40));
}

// The text's height depends on the width that the column gives it, so widths have to be settled
// before heights within the same Step.
TEST_F(Layouts, AFittedColumnFollowsItsWrappedTextInOneFrameAndThenRests) {
    auto& column = Add<VerticalLayoutGroup>({0, 0, 100, 10});
    column.Owner().AddComponent<ContentSizeFitter>().SetVerticalFit(FitMode::PreferredSize);
    auto& text = Add<Text>({}, &column.GetTransform());
    auto& footer = Add<LayoutElement>({}, &column.GetTransform());
    footer.SetPreferredHeight(30);
    text.SetText("one");
    Step();
    const float line = text.GetRectTransform().GetRect().height;

    text.SetText("wandering merchant caravan");
    Step();
    EXPECT_EQ(text.GetLayout().Lines().size(), 3u);
    EXPECT_NEAR(column.GetRectTransform().GetRect().height, 3 * line + 30, 0.01f);

    text.Owner().DestroyImmediate();
    Step();
    EXPECT_FLOAT_EQ(column.GetRectTransform().GetRect().height, 30);

    // With nothing changed, two more frames must not add a single layout.
    const auto layouts = counters.layouts;
    Step(2);
    EXPECT_EQ(counters.layouts, layouts);
}

TEST_F(Layouts, AGridFillsFromItsCornerAndAsksForItsRows) {
    auto& grid = Add<GridLayoutGroup>({0, 0, 110, 100});
    grid.SetCellSize({30, 20});
    grid.SetSpacing({10, 5});
    for (int i = 0; i < 4; ++i) Box({}, &grid.GetTransform());
    RectTransform& last = Box({}, &grid.GetTransform());
    Step();
    // Three cells of 30 and two gaps of 10 fill the width of 110, so the fifth is second in the
    // second row: x = 40 and y = 100 - 20 - 5 - 20 = 55.
    EXPECT_THAT(OnScreen(last), IsRect(40, 55, 30, 20));
    EXPECT_EQ(Layout::Measure(grid.GetRectTransform(), Axis::Vertical).preferred, 45);

    grid.SetConstraint(GridLayoutGroup::Constraint::FixedRowCount);
    grid.SetStartAxis(Axis::Vertical);
    grid.SetStartCorner(GridLayoutGroup::Corner::LowerLeft);
    Step();
    // The cells now fill two rows upwards, column by column, so the fifth opens the third column.
    // The block of cells still hangs from the top, which keeps its lower row at 55.
    EXPECT_THAT(OnScreen(last), IsRect(80, 55, 30, 20));

    last.SetAsFirstSibling();
    Step();
    EXPECT_THAT(OnScreen(last), IsRect(0, 55, 30, 20));
}

}  // namespace
}  // namespace noxa::test
