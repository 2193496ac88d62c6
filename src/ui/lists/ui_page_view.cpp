/*
 * Turns a scroll view into pages that a drag or a script call slides between. Start sizes the
 * content to one view per child and records each page's normalized scroll position in posList. The
 * end of a drag projects where the movement leads, picks a page near that point and hands it to
 * pageTo, which only sets the target. Update then does the sliding, and holds still during a drag
 * so as not to pull against the finger.
 */
#include "ui/lists/ui_page_view.h"

#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/gui/controls/scroll_view.h"
#include "engine/gui/events/handler_methods.h"

namespace noxa {

void UIPageView::Describe(TypeBuilder<UIPageView>& type) {
    using Self = UIPageView;
    type.Field("OnPageChanged", &Self::OnPageChanged, Scripted)
        .Field("content", &Self::content, Stored | Scripted)
        .Field("smooting", &Self::smooting, Stored | Scripted)
        .Field("sensitivity", &Self::sensitivity, Stored | Scripted)
        .Field("buttonLeft", &Self::buttonLeft, Stored | Scripted)
        .Field("buttonRight", &Self::buttonRight, Stored | Scripted)
        .Field("pageCount", &Self::pageCount, Stored | Scripted)
        .Method("pageTo", &Self::pageTo, Scripted)
        .Method("OnClickLeftBtn", &Self::OnClickLeftBtn, Scripted)
        .Method("OnClickRightBtn", &Self::OnClickRightBtn, Scripted)
        .Method("AddPageChangedCallBack", &Self::AddPageChangedCallBack, Scripted)
        .Defaults(Value())
        .Method("SetPageCount", &Self::SetPageCount, Scripted);
    DescribePointerHandlers(type);
}

void UIPageView::pageTo(int index) {
    // Before Start has filled posList, each index is refused here.
    if (index < 0 || index >= std::ssize(posList)) return Log::Warning("页码不存在");
    targethorizontal = posList[index];
    // This holds the time spent sliding, not a moment on a clock, so zero restarts the ease.
    startTime = 0;
    stopMove = false;
    // The target is already set, so if the function calls pageTo itself, its target stays in
    // force.
    if (Assign(currentPageIndex, index)) OnPageChanged(index, onPageChangedParam);
}

void UIPageView::AddPageChangedCallBack(Function function, Value param) {
    if (!function) return;
    OnPageChanged = std::move(function);
    // A nil param keeps the earlier one, which the new function then receives.
    if (!param.IsNil()) onPageChangedParam = std::move(param);
}

void UIPageView::OnBeginDrag(PointerEventData&) {
    if (!rect) return;
    isDrag = true;
    startDragHorizontal = rect->HorizontalNormalizedPosition();
    dragStartTime = Time::Unscaled();
}

void UIPageView::OnEndDrag(PointerEventData&) {
    isDrag = false;
    if (rect && !posList.empty()) pageTo(PageNear(ProjectedPosition()));
}

// With a sensitivity of 0, a drag from 0.5 to 0.7 in half a second has a speed of 0.4 and projects
// to 0.7 + 0.2 * 0.6 = 0.82. A drag that took no measurable time counts as speed 0, which avoids a
// division by zero.
float UIPageView::ProjectedPosition() const {
    const float position = rect->HorizontalNormalizedPosition();
    const float moved = position - startDragHorizontal;
    const float seconds = Time::Unscaled() - dragStartTime;
    const float speed = seconds > 0 ? std::abs(moved) / seconds : 0;
    // At -1 it is back at the start of the drag, and it must not get behind that.
    return Clamp01(position + moved * std::max(sensitivity + 1 - speed, -1.f));
}

int UIPageView::PageNear(float position) const {
    int best = 0;
    for (int page = 1; page < std::ssize(posList); ++page) {
        if (std::abs(page - currentPageIndex) > 1) continue;
        // On a tie the lower page stays. With 5 pages, current page 1 and position 0.4, page 2 at
        // 0.5 beats page 1 at 0.25.
        if (std::abs(posList[page] - position) >= std::abs(posList[best] - position)) continue;
        // Pages from pageCount on exist as children but are closed to drags: a pageCount of 2
        // turns page 2 into page 1. The max makes a count of zero give page 0.
        if (page >= pageCount) return std::max(pageCount, 1) - 1;
        best = page;
    }
    return best;
}

void UIPageView::Start() {
    rect = Owner().GetComponent<ScrollView>();
    const int pages = content->ChildCount();
    const Vector2 size = Owner().GetOrAddComponent<RectTransform>().GetRect().Size();
    // The positions below depend on this width. Five pages in a view of 800 make 4000, which
    // leaves 3200 to scroll, so page 1 lies at 800 / 3200 = 0.25.
    content->SetSizeWithCurrentAnchors(Axis::Horizontal, size.x * pages);
    content->SetSizeWithCurrentAnchors(Axis::Vertical, size.y);
    for (int page = 0; page < pages; ++page) posList.push_back(InverseLerp(0, pages - 1, page));
}

void UIPageView::Update() {
    if (isDrag || stopMove || !rect) return;
    startTime += Time::Delta();
    const float progress = startTime * smooting;
    // Each frame blends from the present position with a growing share, so the slide does not need
    // to remember where it began. With a smooting of 4 it ends once 0.25 seconds have added up.
    rect->SetHorizontalNormalizedPosition(Lerp(rect->HorizontalNormalizedPosition(), targethorizontal, progress));
    stopMove = progress >= 1;
}

}  // namespace noxa
