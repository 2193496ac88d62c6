/*
 * Shows a long list of cells with views for just those in sight, reusing the views that scroll
 * out. Reload asks the delegate for the cells' sizes and stores their edges; ShowCellsInSight
 * searches these for the visible range, recycles what left it and asks the delegate, through Show,
 * for what entered it. The delegate can answer with GetCellView, which relies on the index that
 * Show has just set. This work runs through Refresh, called from the late update, from scrolling
 * and from public calls, and `m_Busy` keeps it from starting inside itself.
 */
#include "engine/gui/controls/virtual_scroller.h"

#include "engine/core/log.h"
#include "engine/core/scope_exit.h"
#include "engine/scene/template.h"

namespace noxa {

namespace {

// Two floats for each of these come to about 80 MB; MeasureCells throws beyond it.
constexpr int kMostCells = 10'000'000;

}  // namespace

void CellView::Describe(TypeBuilder<CellView>& type) {
    type.Field("dataIndex", &CellView::dataIndex, Scripted)
        .Field("cellIndex", &CellView::cellIndex, Scripted)
        .Field("active", &CellView::active, Scripted)
        .Method("RefreshCellView", &CellView::RefreshCellView, Scripted);
}

void VirtualScroller::Describe(TypeBuilder<VirtualScroller>& type) {
    using Self = VirtualScroller;
    // Changing the spacing or padding moves no cell until the next reload, which measures them
    // again.
    type.Field("scrollDirection", &Self::scrollDirection, Stored | Scripted)
        .Field("spacing", &Self::spacing, Stored | Scripted)
        .Field("paddingStart", &Self::paddingStart, Stored | Scripted)
        .Field("paddingEnd", &Self::paddingEnd, Stored | Scripted)
        .Field("snapTweenType", &Self::snapTweenType, Stored | Scripted)
        .Field("snapTweenTime", &Self::snapTweenTime, Stored | Scripted)
        .Property("numberOfCells", &Self::NumberOfCells, Scripted)
        .Property("startDataIndex", &Self::StartDataIndex, Scripted)
        .Property("endDataIndex", &Self::EndDataIndex, Scripted)
        .Property("scrollPosition", &Self::ScrollPosition, &Self::SetScrollPosition, Scripted)
        .Property("normalizedScrollPosition", &Self::NormalizedScrollPosition, Scripted)
        .Property("isTweening", &Self::IsTweening, Scripted)
        .Method("ReloadData", &Self::ReloadData, Scripted)
        .Defaults(0.f)
        .Method("RefreshActiveCellViews", &Self::RefreshActiveCellViews, Scripted);
}

void VirtualScroller::SetDelegate(Component& delegate) {
    m_Delegate = delegate;
    m_PendingReload = 0.f;
}

// Meant to be called by the delegate while Show waits for a view. A spare one serves only if it
// came from the same template; otherwise a new one is made under the content.
CellView& VirtualScroller::GetCellView(const CellView& cellTemplate) {
    const auto spare = std::ranges::find_if(
        m_Spare, [&](const Ref<CellView>& view) { return view && view->m_Template.GetObject() == &cellTemplate; });
    CellView& view = spare != m_Spare.end() ? **spare : Instantiate(cellTemplate, Content());
    std::erase_if(m_Spare, [&](const Ref<CellView>& other) { return !other || other == &view; });
    view.m_Template = ObjectRef(&cellTemplate);
    view.dataIndex = view.cellIndex = m_Requested;
    // Numbered and placed before it is activated, so code that runs on enabling finds its index
    // and rect ready.
    PlaceView(view);
    view.Owner().SetActive(true);
    m_HandedOut = view;
    return view;
}

void VirtualScroller::ReloadData(float normalizedPosition) {
    // The comparison is false for NaN too, which then counts as 0.
    m_PendingReload = normalizedPosition > 0 ? Clamp01(normalizedPosition) : 0;
    Refresh();
}

void VirtualScroller::RefreshActiveCellViews() {
    for (const Ref<CellView>& view : std::vector(m_Shown.begin(), m_Shown.end())) {
        if (view && view->active) view->RefreshCellView();
    }
}

RectTransform* VirtualScroller::Content() const {
    const ScrollView* view = GetScrollView();
    return view ? view->content.Get() : nullptr;
}

float VirtualScroller::ViewSize() const {
    const ScrollView* view = GetScrollView();
    return view ? view->ViewRect().GetRect().Size()[IndexOf(scrollDirection)] : 0;
}

float VirtualScroller::Length() const {
    return m_Cells.empty() ? 0 : m_Cells.back().end + paddingEnd;
}

float VirtualScroller::ScrollSize() const {
    return std::max(Length() - ViewSize(), 0.f);
}

float VirtualScroller::ScrollPosition() const {
    const RectTransform* content = Content();
    if (!content) return 0;
    // Scrolling on moves the content up, to a greater y, or left, to a lesser x; hence the sign.
    return scrollDirection == Axis::Vertical ? content->AnchoredPosition().y : -content->AnchoredPosition().x;
}

void VirtualScroller::SetScrollPosition(float position) {
    MoveContent(position);
    Refresh();
}

void VirtualScroller::MoveContent(float position) {
    RectTransform* content = Content();
    if (!content) return;
    position = position > 0 ? std::min(position, ScrollSize()) : 0;
    content->SetAnchoredPosition(scrollDirection == Axis::Vertical ? Vector2(0, position) : Vector2(-position, 0));
    // Otherwise leftover inertia would carry the content on from the new position.
    GetScrollView()->StopMovement();
}

float VirtualScroller::NormalizedScrollPosition() const {
    return InverseLerp(0, ScrollSize(), ScrollPosition());
}

float VirtualScroller::GetScrollPositionForDataIndex(int dataIndex, CellEdge edge) const {
    if (m_Cells.empty()) return 0;
    if (dataIndex >= NumberOfCells()) return m_Cells.back().end;
    const Cell& cell = m_Cells[std::max(dataIndex, 0)];
    return edge == CellEdge::Start ? cell.start : cell.end;
}

void VirtualScroller::JumpToDataIndex(int dataIndex, Jump jump) {
    // Carries out a pending reload first, so that the edges below are those of the current data.
    Refresh();
    const float gap = jump.useSpacing ? spacing : 0;
    const float start = GetScrollPositionForDataIndex(dataIndex, CellEdge::Start) - gap;
    const float end = GetScrollPositionForDataIndex(dataIndex, CellEdge::End) + gap;
    // For a cell from 300 to 400 with a gap of 10, a view of 200 and both offsets 0.5, this is 350
    // - 100 = 250, which puts the cell's middle in the view's middle.
    const float target =
        Clamp(LerpUnclamped(start, end, jump.cellOffset) - jump.scrollerOffset * ViewSize(), 0, ScrollSize());

    m_Jump.Kill();
    m_Jump =
        Tween::To(*this, &VirtualScroller::ScrollPosition, &VirtualScroller::SetScrollPosition, target, jump.seconds)
            .SetEase(jump.ease)
            .SetIgnoreTimeScale(true)
            .OnComplete(std::move(jump.onArrival));
    if (!(jump.seconds > 0)) m_Jump.Complete();
}

void VirtualScroller::OnBeginDrag(PointerEventData&) {
    // A running jump would go on setting the position against the drag.
    m_Jump.Kill();
}

void VirtualScroller::OnEnable() {
    // The scroll view's late update may come after this component's.
    if (ScrollView* view = GetScrollView()) {
        // Disconnecting first leaves one connection however often the component is enabled.
        view->onValueChanged.Disconnect(this);
        view->onValueChanged.Connect(this, [this](Vector2) { Refresh(); });
    }
}

void VirtualScroller::LateUpdate() {
    Refresh();
}

void VirtualScroller::Refresh() {
    // What the delegate asks for meanwhile is seen to by the next call.
    if (m_Busy || !m_Delegate.As<ScrollerDelegate>() || !GetScrollView()) return;
    m_Busy = true;
    // Clears the flag even if the delegate throws; otherwise every later Refresh would return at
    // once.
    const ScopeExit done([this] { m_Busy = false; });
    // Taken out before the work, so that a reload the delegate asks for meanwhile stays pending,
    // and one that throws is not tried again each frame.
    if (const auto position = std::exchange(m_PendingReload, std::nullopt)) Reload(*position);
    ShowCellsInSight();
}

void VirtualScroller::Reload(float normalizedPosition) {
    m_Jump.Kill();
    while (!m_Shown.empty()) RecycleLast();
    // Emptied before measuring, so that no old edges remain if the delegate throws.
    m_Cells.clear();
    m_Cells = MeasureCells();
    if (ScrollView* view = IsAlive() ? GetScrollView() : nullptr) PrepareContent(*view);
    // Has to follow PrepareContent, which may first create the content that is moved here.
    MoveContent(normalizedPosition * ScrollSize());
}

std::vector<VirtualScroller::Cell> VirtualScroller::MeasureCells() {
    auto* delegate = m_Delegate.As<ScrollerDelegate>();
    const int count = delegate ? delegate->GetNumberOfCells(*this) : 0;
    if (count > kMostCells) throw Error(Format("{0} cannot hold {1} cells", Place(), count));
    std::vector<Cell> cells;
    // Summed in double, so that rounding does not build up over many cells. With a start padding
    // of 10, a spacing of 5 and sizes of 40 and 60, the cells are 10 to 50 and 55 to 115.
    double start = paddingStart;
    for (int index = 0; index < count && m_Delegate; ++index) {
        const float size = delegate->GetCellViewSize(*this, index);
        // A negative or NaN size counts as 0.
        const double end = start + (size > 0 ? size : 0);
        cells.push_back({static_cast<float>(start), static_cast<float>(end)});
        start = end + spacing;
    }
    return cells;
}

void VirtualScroller::PrepareContent(ScrollView& view) {
    if (!view.content) view.content = RectTransform::Create("Content", &view.ViewRect());
    view.vertical = scrollDirection == Axis::Vertical;
    view.horizontal = !view.vertical;
    // With this pivot, and anchors on the view's top or left edge, an anchored position of 0 shows
    // the list's start, as ScrollPosition assumes.
    view.content->SetPivot({0, 1});
    view.content->SetAnchors(view.vertical ? Vector2(0, 1) : Vector2(0, 0),
                             view.vertical ? Vector2(1, 1) : Vector2(0, 1));
    view.content->SetSizeDelta(view.vertical ? Vector2(0, Length()) : Vector2(Length(), 0));
}

// Gives the first and last index, both included. While there are cells it names at least one, even
// if only spacing or padding is in view; {0, -1} makes ShowCellsInSight recycle everything.
std::pair<int, int> VirtualScroller::CellsInSight() const {
    if (m_Cells.empty()) return {0, -1};
    // A sliver that rounding has left is not in sight.
    constexpr float kSliver = 0.01f;
    const float from = ScrollPosition() + kSliver, to = ScrollPosition() + ViewSize() - kSliver;
    // Both searches need the edges to be in ascending order. With cells 10 to 50 and 55 to 115, a
    // position of 50 and a view of 40, cell 0 ends before 50.01 and cell 1 starts before 89.99, so
    // the range is {1, 1}.
    const int first =
        std::ranges::partition_point(m_Cells, [&](const Cell& cell) { return cell.end <= from; }) - m_Cells.begin();
    const int end =
        std::ranges::partition_point(m_Cells, [&](const Cell& cell) { return cell.start < to; }) - m_Cells.begin();
    const int clampedFirst = std::min(first, NumberOfCells() - 1);
    return {clampedFirst, std::max(end - 1, clampedFirst)};
}

// `m_Shown` holds one entry for each index from `m_First` on, without gaps. When the sight goes
// from 3 to 7 to 5 to 9, cells 3 and 4 are recycled and then 8 and 9 shown; in this order the new
// cells can take over the old views.
void VirtualScroller::ShowCellsInSight() {
    const auto [first, last] = CellsInSight();
    while (!m_Shown.empty() && EndDataIndex() > last) RecycleLast();
    for (; !m_Shown.empty() && m_First < first; ++m_First) {
        const Ref<CellView> view = m_Shown.front();
        m_Shown.pop_front();
        Recycle(view);
    }
    // After a jump past all that was shown, the run starts anew at `first`.
    if (m_Shown.empty()) m_First = first;
    for (; m_First > first; --m_First) m_Shown.push_front(Show(m_First - 1));
    while (EndDataIndex() < last) m_Shown.push_back(Show(EndDataIndex() + 1));
}

Ref<CellView> VirtualScroller::Show(int dataIndex) {
    auto* delegate = m_Delegate.As<ScrollerDelegate>();
    if (!delegate || !IsAlive()) return nullptr;
    m_Requested = dataIndex;
    m_HandedOut = nullptr;
    // A cell whose filling fails still keeps its view, or else each frame would make another.
    Ref<CellView> view;
    if (!RunLogged([&] { view = delegate->GetCellView(*this, dataIndex, dataIndex); })) view = m_HandedOut;
    // The null still takes a place in `m_Shown`, so that the indices stay in step.
    if (!view) return nullptr;
    view->active = true;
    cellViewVisibilityChanged.Fire(*view);
    return view;
}

void VirtualScroller::PlaceView(CellView& view) const {
    if (view.dataIndex >= NumberOfCells()) return;
    const Cell& cell = m_Cells[view.dataIndex];
    auto& rect = view.Owner().GetOrAddComponent<RectTransform>();
    rect.Stretch();
    // A cell from 55 to 115 gets an inset of 55 and a size of 60; Stretch has already filled the
    // other axis.
    rect.SetInsetAndSize(scrollDirection, cell.start, cell.end - cell.start);
}

void VirtualScroller::RecycleLast() {
    const Ref<CellView> view = m_Shown.back();
    m_Shown.pop_back();
    Recycle(view);
}

void VirtualScroller::Recycle(const Ref<CellView>& view) {
    if (!view) return;
    m_Spare.push_back(view);
    view->active = false;
    view->Owner().SetActive(false);
    // Asked again, as deactivating the view may have destroyed it.
    if (view) cellViewVisibilityChanged.Fire(*view);
}

}  // namespace noxa
