/*
 * Checks that the cost of scrolling does not grow with the length of the list. A list of 100,000
 * rows and one of 100 are scrolled alike, each through its delegate, which tells the scroller the
 * count and heights and fills the cells on request.
 */
#include "engine/gui/canvas/canvas.h"
#include "engine/gui/controls/plain_controls.h"
#include "engine/gui/controls/virtual_scroller.h"
#include "engine/gui/text/text.h"
#include "harness.h"
#include "support/test_engine.h"

namespace noxa {

namespace {

struct Rows : Component, ScrollerDelegate {
    int GetNumberOfCells(VirtualScroller&) override { return count; }
    // Heights go 30, 40, 50 and round again, so no single height gives a row's position.
    float GetCellViewSize(VirtualScroller&, int index) override { return 30.f + index % 3 * 10; }
    Ref<CellView> GetCellView(VirtualScroller& scroller, int index, int) override {
        CellView& view = scroller.GetCellView(*pattern);
        view.Owner().GetComponent<Text>()->SetText(Format("Row {0:D6}", index));
        ++filled;
        return view;
    }

    int count = 0;
    int filled = 0;
    Ref<CellView> pattern;
};

Rows& MakeList(int count) {
    RectTransform& rect = RectTransform::Create("List", &PlainControls::MakeOverlay("Canvas", 0).GetTransform());
    rect.SetSizeDelta({300, 600});
    PlainControls::MakeScrollView(rect);
    auto& rows = rect.Owner().AddComponent<Rows>();
    // The count and the pattern are set before the scroller gets its delegate, as it asks the
    // delegate for both.
    rows.count = count;
    rows.pattern = PlainControls::MakeLabel(RectTransform::Create("Row"), {}).Owner().AddComponent<CellView>();
    auto& scroller = rect.Owner().AddComponent<VirtualScroller>();
    scroller.SetDelegate(rows);
    scroller.ReloadData(0.5f);
    return rows;
}

BENCH_ROW(scroller_scaling, 1.25) {
    test::TestEngine engine;
    // Both lists live in one engine, so each step carries both, whichever is being scrolled.
    Rows &many = MakeList(100'000), &few = MakeList(100);
    const auto scrollToAndFro = [&](Rows& rows) {
        auto& scroller = *rows.Owner().GetComponent<VirtualScroller>();
        for (int frame = 0; frame < 100; ++frame) {
            // Fifty frames of 25 forth and fifty back: 1250 units each way.
            scroller.SetScrollPosition(scroller.ScrollPosition() + (frame < 50 ? 25 : -25));
            engine.Step();
        }
    };
    const bench::Sides sides = bench::Compare([&] { scrollToAndFro(many); }, [&] { scrollToAndFro(few); });
    bench::Require(many.filled > 100 && few.filled > 100, "both lists scroll");
    return {sides.ours / 100, sides.floor / 100};
}

}  // namespace

}  // namespace noxa
