/*
 * Tests four ways to scroll through one view of 400 by 300: a virtual list that makes cells only
 * where they show, a stepper that stops at whole cells, a plain row of cells and two kinds of page
 * views. The fixture adds the component under test to the view's object and names it for Lua,
 * which sets counts, sizes and callbacks. Drags, jumps and button calls then move the content, and
 * the tests compare its position, its labels and the reported page changes.
 */
#include "engine/gui/controls/toggle.h"
#include "engine/gui/text/text.h"
#include "support/ui/scripted_controls_test.h"
#include "ui/lists/scroll_view_exnten.h"
#include "ui/lists/ui_page_view.h"
#include "ui/lists/ui_scroll_rect_extend.h"
#include "ui/lists/ui_virtual_scroller.h"

namespace noxa::test {
namespace {

using namespace testing;

class ScrollViewsTest : public ScriptedControlsTest {
protected:
    // The name `it` goes to the component added last, so the order of calls decides which one the
    // scripts talk to.
    template <class T>
    T& Add() {
        T& component = view.Owner().AddComponent<T>();
        SetGlobal("it", component);
        return component;
    }

    VirtualScroller& MakeScroller() {
        // Without inertia the content stops where the finger lets go, which keeps the expected
        // cells exact.
        view.inertia = false;
        auto& scroller = Add<VirtualScroller>();
        // Added after the scroller, so scripts speak to this host and not to the scroller behind
        // it.
        auto& host = Add<UIVirtualScroller>();
        host.SetScroller(scroller);
        host.CellViewPrefab = PlainControls::MakeLabel(RectTransform::Create("Cell"), "")
                                  .Owner()
                                  .AddComponent<UIVirtualScrollerCellView>();
        return scroller;
    }

    /// The label of the cell that shows so far below the top of the view.
    std::string LabelAt(float depth) const {
        for (const Text* label : view.Owner().GetComponentsInChildren<Text>()) {
            // The canvas measures from its centre, 360 above its lower edge. A depth of 1 thus
            // becomes 300 - 1 - 360 = -61.
            if (label->GetRectTransform().RectIn(canvas.GetTransform()).Contains({-600, 300 - depth - 360}))
                return label->GetText();
        }
        return "";
    }

    void MakePages(int count) {
        view.horizontal = true;
        view.vertical = false;
        // Anchored at the top left, the content shows page 0 at position 0, and every further page
        // lies 400 to the right.
        view.content->SetAnchors({0, 1}, {0, 1});
        view.content->SetPivot({0, 1});
        view.content->SetSizeDelta({400 * count, 300});
        for (int page = 0; page < count; ++page) Box({400.f * page, 0, 400, 300}, view.content.Get());
    }

    ScrollView& view = PlainControls::MakeScrollView(Box({0, 0, 400, 300}));
};

TEST_F(ScrollViewsTest, TenThousandCellsAreDraggedAndJumpedThroughWithAScreenfulOfViews) {
    const VirtualScroller& scroller = MakeScroller();
    RunLua(R"(
        local function Fill(index, _, view, prefix) view:GetComponent("Text").text = prefix .. index .. (mark or "") end
        count = 10000
        it:SetLuaCallBack(function() return count end, function(index) return index % 2 == 0 and 40 or 60 end, Fill, Fill, "row ")
        it:ReloadData(0))");
    // Cells of 40 and 60 alternate, so a pair takes 100. The drag scrolls by 250, and a depth of 1
    // below that is 251, inside cell 5, which spans 240 to 300.
    finger.Drag({50, 20}, {50, 270});
    EXPECT_EQ(LabelAt(1), "row 5");

    // The jump takes half a second and sets the top of cell 7001 at the middle of the view, 150
    // down. That is why depth 149 shows the cell before it. The callback must wait for the arrival
    // and receives the extra parameter.
    RunLua("it:JumpToDataIndex(7001, 0.5, 0, true, 0.5, Noting('there'))");
    Step(14);
    EXPECT_EQ(Notes(), "");
    Step(20);
    EXPECT_EQ(Notes(), "there row ");
    EXPECT_EQ(LabelAt(149), "row 7000");
    EXPECT_EQ(LabelAt(151), "row 7001");
    // A reload with -1 leaves the position alone, and the refresh fills the cells in view again
    // with the new mark.
    RunLua("it:ReloadData(-1); mark = '!'; it:RefreshActiveCellViews()");
    EXPECT_EQ(LabelAt(151), "row 7001!");

    // An index past the end stops at the last cell, whose label then stands at the bottom of the
    // view.
    RunLua("it:JumpToDataIndex(99999, 0, 0, true, 0, nil)");
    EXPECT_EQ(LabelAt(299), "row 9999!");
    EXPECT_LE(view.content->ChildCount(), 8);

    // One cell is shorter than the view, so there is nowhere to scroll and the position stays 0.
    RunLua(
        "count = 1; it:ReloadData(1); it:SetVisibilityChangedCallBack(Note); it:JumpToDataIndex(1, 0, 0, true, 0, "
        "nil)");
    EXPECT_EQ(scroller.ScrollPosition(), 0);
    // Emptying the list hides cell 0 and reports it, while a jump with no cells ends without its
    // callback.
    RunLua("count = 0; it:ReloadData(0); it:JumpToDataIndex(0, 0, 0, true, 0, Noting('never'))");
    EXPECT_EQ(Notes(), "0 0 Cell0 false");
}

TEST_F(ScrollViewsTest, ACellThatFailsOrReloadsLeaksNoView) {
    MakeScroller();
    // Filling cell 1 reloads the list from inside the callback and then fails. The nested reload
    // moves to the end, where cells 6 to 8 fill the 300 units, and the views of the interrupted
    // pass must not remain as extra children.
    RunLua(R"(
        it:SetDefaultCellCount(9)
        it:SetDefaultCellSize(100)
        it:SetLuaCallBack(nil, nil, function(index)
            if index == 1 then it:ReloadData(1); error("bad cell") end
        end, nil)
        it:ReloadData(0))");
    Step(5);
    EXPECT_THAT(log.TakeErrors(), ElementsAre(HasSubstr("bad cell")));
    EXPECT_EQ(view.content->ChildCount(), 3);
    EXPECT_NE(view.content->Find("Cell8"), nullptr);
}

TEST_F(ScrollViewsTest, ADiscreteScrollerMovesOneCellADrag) {
    VirtualScroller& scroller = MakeScroller();
    scroller.scrollDirection = Axis::Horizontal;
    RunLua("it:SetDefaultCellCount(10); it:SetDefaultCellSize(400)");
    Add<UIVirtualScrollerDiscretization>();
    // The drags build on each other: two to the left reach cell 2, one to the right goes back to
    // 1, and 20 pixels are too few to leave it.
    for (const auto& [dragBy, cell] : {std::pair(-100, 1), {-100, 2}, {100, 1}, {20, 1}}) {
        finger.Drag({200, 50}, {200 + dragBy, 50}, 1);
        Step(15);
        EXPECT_EQ(scroller.ScrollPosition(), cell * 400) << dragBy;
    }
}

TEST_F(ScrollViewsTest, ARowOfCellsSizesAndSlidesItsContent) {
    view.horizontal = true;
    auto& row = Add<ScrollViewExnten>();
    row.InitTrans(view.GetTransform(), view.content);
    RunLua("it:InitCellCfg(200, 50, 10, 0); it:InitContentAnchorAndPivot()");
    for (int cell = 0; cell < 3; ++cell) row.AddCell(Box({}));
    RunLua("it:MoveToIdx(1); it:MoveToIdx(3)");
    Step(15);
    // Three cells of 200 with gaps of 10 make 620, which is 220 more than the view, and the
    // content stops at half of that, -110. Cells begin 210 apart, so index 2 lies at -420.
    EXPECT_EQ(view.content->AnchoredPosition().x, -110);
    EXPECT_EQ(row.GetIdxPos(2), Vector2(-420, 0));

    // A cell already in the row and one that never was are both refused with a log entry; the
    // removal between them succeeds and leaves two children, while the width stays at 620.
    row.AddCell(view.content->Child(0));
    row.RemoveCell(view.content->Child(0));
    row.RemoveCell(Box({}, nullptr, "Stray"));
    EXPECT_THAT(log.TakeErrors(),
                ElementsAre("AddCell Fail trans Box has exist", "RemoveCell: trans Stray is not in cellList"));
    EXPECT_EQ(view.content->ChildCount(), 2);
    EXPECT_EQ(view.content->GetRect().width, 620);
}

TEST_F(ScrollViewsTest, APageViewTurnsOnePageAndNeverBackwardsOnAFastFlick) {
    MakePages(4);
    Add<UIPageView>().content = view.content;
    RunLua("it:SetPageCount(3); it:AddPageChangedCallBack(Note, 'p')");
    // Starts near the right edge to leave room for long swipes. The same distance over fewer
    // frames is a faster swipe.
    const auto swipe = [&](float pixels, int frames) {
        finger.Drag({390, 50}, {390 - pixels, 50}, frames);
        Step(7);
        return Notes();
    };
    EXPECT_EQ(swipe(300, 30), "0 p") << "from no page, only the first is in reach";
    EXPECT_EQ(swipe(200, 10), "1 p");
    // Four pages of 400 leave 1200 to scroll, and page 1 lies at 400, a third of it, although the
    // page count is 3.
    EXPECT_NEAR(view.HorizontalNormalizedPosition(), 1 / 3.f, 1e-5);
    // A flick across 380 pixels in one frame leaves the page as it is, and even 900 pixels turn
    // just one page.
    EXPECT_EQ(swipe(380, 1), "");
    EXPECT_EQ(swipe(900, 60), "2 p");
    EXPECT_EQ(swipe(300, 30), "") << "the fourth page is beyond the count";
    // Two calls to the right report page 3 once, and the call to the left returns to 2.
    RunLua("it:OnClickRightBtn(); it:OnClickRightBtn(); it:OnClickLeftBtn()");
    EXPECT_EQ(Notes(), "3 p, 2 p");
}

TEST_F(ScrollViewsTest, PagesWithTogglesFollowFlicksAndOutliveTheirToggles) {
    MakePages(5);
    auto& pages = Add<UIScrollRectExtend>();
    pages.root = Box({500, 0, 10, 10}).Owner().AddComponent<ToggleGroup>().Owner();
    pages.togglePrefab = RectTransform::Create("Dot").Owner().AddComponent<Toggle>().Owner();
    RunLua(
        "it:SetValueChangeCallback(Note); it:SetDragBeginCallback(Noting('from')); it:SetPageCount(5); "
        "it:SetCurPageIndex(2)");
    Step(40);
    EXPECT_EQ(Notes(), "0, 2");
    // Thirty pixels in two frames are quick enough to turn the page. The 60 pixels over eight
    // frames further down are not, and the view settles back on page 3, at 3 / (5 - 1) = 0.75.
    finger.Drag({200, 50}, {170, 50}, 2);
    Step(40);
    EXPECT_EQ(Notes(), "from 2, 3");
    // Toggles are named from 1 and pages counted from 0, so page 3 belongs to Toggle4.
    EXPECT_TRUE(pages.root->GetTransform().Find("Toggle4")->Owner().GetComponent<Toggle>()->IsOn());
    finger.Drag({200, 50}, {140, 50}, 8);
    Step(40);
    EXPECT_EQ(Notes(), "from 3");
    EXPECT_FLOAT_EQ(view.HorizontalNormalizedPosition(), 0.75f);

    // With the count cut to zero, choosing a page reports nothing, and a flick still announces its
    // beginning but changes no page.
    RunLua("it:RefreshMaxPageCount(10); it:SetCurPageIndex(1); it:RefreshMaxPageCount(0); it:SetCurPageIndex(0)");
    finger.Drag({200, 50}, {170, 50}, 2);
    EXPECT_EQ(Notes(), "1, from 0");
    EXPECT_EQ(pages.smooting, 13);
}

}  // namespace
}  // namespace noxa::test
