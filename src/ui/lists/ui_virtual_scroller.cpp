/*
 * Feeds a virtual scroller from script functions and makes its drags settle on a cell. SetScroller
 * registers the adapter as the scroller's delegate; the scroller then asks it for the number of
 * cells, their sizes and their views, and each answer comes from a script function, called with
 * the shared lua_Param, or from a default. A view is handed its own refresh function and
 * parameter, so it can refresh later without the adapter. The settling is a separate component
 * that compares the scroll positions at the start and end of a drag and jumps to a cell.
 */
#include "ui/lists/ui_virtual_scroller.h"

namespace noxa {

void UIVirtualScrollerCellView::Describe(TypeBuilder<UIVirtualScrollerCellView>& type) {
    using Self = UIVirtualScrollerCellView;
    type.Field("lua_RefreshCellView", &Self::lua_RefreshCellView, Scripted)
        .Field("lua_Param", &Self::lua_Param, Scripted)
        .Method("SetObject", &Self::SetObject, Scripted)
        .Method("GetObject", &Self::GetObject, Scripted)
        .Method("OnDestroy", &Self::OnDestroy, Scripted);
}

void UIVirtualScrollerCellView::SetObject(const std::string&, Value value) {
    catchedObject = std::move(value);
}

Value UIVirtualScrollerCellView::GetObject(const std::string&) const {
    return catchedObject;
}

void UIVirtualScroller::Describe(TypeBuilder<UIVirtualScroller>& type) {
    using Self = UIVirtualScroller;
    // virtualScroller is registered as a property rather than a field, so that an assignment from
    // a script passes through SetScroller and moves the delegate and the event connection too.
    type.Field("scrollRect", &Self::scrollRect, Stored | Scripted)
        .Property("virtualScroller", &Self::Scroller, &Self::SetScroller, Stored | Scripted)
        .Field("CellViewPrefab", &Self::CellViewPrefab, Stored | Scripted)
        .Field("m_DefaultCellCount", &Self::m_DefaultCellCount, Stored)
        .Field("m_DefaultCellSize", &Self::m_DefaultCellSize, Stored)
        .Method("SetLuaCallBack", &Self::SetLuaCallBack, Scripted)
        .Defaults(Value())
        .Method("SetVisibilityChangedCallBack", &Self::SetVisibilityChangedCallBack, Scripted)
        .Method("SetDefaultCellCount", &Self::SetDefaultCellCount, Scripted)
        .Method("SetDefaultCellSize", &Self::SetDefaultCellSize, Scripted)
        .Method("ClearAllLuaDatas", &Self::ClearAllLuaDatas, Scripted)
        .Method("ReloadData", &Self::ReloadData, Scripted)
        .Method("RefreshActiveCellViews", &Self::RefreshActiveCellViews, Scripted)
        .Method("JumpToDataIndex", &Self::JumpToDataIndex, Scripted)
        .Defaults(Value())
        .Method("GetNumberOfCells", &Self::GetNumberOfCells, Scripted)
        .Method("GetCellViewSize", &Self::GetCellViewSize, Scripted)
        .Method("GetCellView", &Self::GetCellView, Scripted);
}

void UIVirtualScroller::SetScroller(Ref<VirtualScroller> scroller) {
    // OnCreate passes in the scroller that is already held, so disconnecting first also keeps the
    // same scroller from being connected twice.
    if (virtualScroller) virtualScroller->cellViewVisibilityChanged.Disconnect(this);
    virtualScroller = std::move(scroller);
    // A template only stores the reference. OnCreate calls this method again, and there an object
    // that is no template gets connected.
    if (!virtualScroller || Owner().IsTemplate()) return;
    virtualScroller->SetDelegate(*this);
    // The function is read when the event comes, so SetVisibilityChangedCallBack works before or
    // after this.
    virtualScroller->cellViewVisibilityChanged.Connect(
        this, [this](CellView& view) { lua_OnVisibilityChanged(view.dataIndex, view.cellIndex, view, view.active); });
}

// Replaces all the functions and the parameter together, and reloads nothing. Views handed out
// earlier keep their old refresh function and parameter until GetCellView serves them again.
void UIVirtualScroller::SetLuaCallBack(Function getNumber, Function getCellSize, Function getCellView,
                                       Function refreshCellView, Value param) {
    lua_GetNumber = std::move(getNumber);
    lua_GetCellSize = std::move(getCellSize);
    lua_GetCellView = std::move(getCellView);
    lua_RefreshCellView = std::move(refreshCellView);
    lua_Param = std::move(param);
}

void UIVirtualScroller::ClearAllLuaDatas() {
    // From here on the count and the sizes come from the defaults.
    SetLuaCallBack({}, {}, {}, {}, {});
    SetVisibilityChangedCallBack({});
    // OnDestroy is called as a plain method here: the views live on and only drop their script
    // values. Inactive views are included, because they can hold such values as well.
    for (auto* view : Owner().GetComponentsInChildren<UIVirtualScrollerCellView>(Inactive::Include)) view->OnDestroy();
}

void UIVirtualScroller::ReloadData(float pos) {
    // The present position is read before the reload starts. The comparison is exact, so only -1
    // itself has this meaning.
    if (IsReady()) virtualScroller->ReloadData(pos == -1 ? virtualScroller->NormalizedScrollPosition() : pos);
}

void UIVirtualScroller::RefreshActiveCellViews() {
    if (IsReady()) virtualScroller->RefreshActiveCellViews();
}

void UIVirtualScroller::JumpToDataIndex(int dataIndex, float scrollerOffset, float cellOffset, bool, float tweenTime,
                                        Function jumpComplete) {
    if (!IsReady() || virtualScroller->NumberOfCells() == 0) return;
    // The upper limit is the count, not the last index: with 20 cells, 25 becomes 20, which means
    // the end of the list. The parameter is captured now, so a later SetLuaCallBack does not
    // change what jumpComplete receives.
    virtualScroller->JumpToDataIndex(Clamp(dataIndex, 0, virtualScroller->NumberOfCells()),
                                     {.scrollerOffset = scrollerOffset,
                                      .cellOffset = cellOffset,
                                      .useSpacing = false,
                                      .ease = Ease::Linear,
                                      .seconds = tweenTime,
                                      .onArrival = [jumpComplete, param = lua_Param] { jumpComplete(param); }});
}

int UIVirtualScroller::GetNumberOfCells(VirtualScroller&) {
    // A script function takes precedence over the default, even when it returns 0.
    return lua_GetNumber ? FromValue<int>(lua_GetNumber(lua_Param)) : m_DefaultCellCount;
}

float UIVirtualScroller::GetCellViewSize(VirtualScroller&, int dataIndex) {
    return lua_GetCellSize ? FromValue<float>(lua_GetCellSize(dataIndex, lua_Param)) : m_DefaultCellSize;
}

Ref<CellView> UIVirtualScroller::GetCellView(VirtualScroller& scroller, int dataIndex, int cellIndex) {
    // The cast relies on the scroller returning a view made from the prefab that it is given, and
    // CellViewPrefab is declared with this very type.
    auto& view = static_cast<UIVirtualScrollerCellView&>(scroller.GetCellView(*CellViewPrefab));
    view.SetName("Cell" + std::to_string(dataIndex));
    // Without a script function the view is returned with just its name set.
    if (!lua_GetCellView) return view;
    lua_GetCellView(dataIndex, cellIndex, view, lua_Param);
    // Set on each request, so a view that has served before does not keep an outdated function or
    // parameter.
    view.lua_RefreshCellView = lua_RefreshCellView;
    view.lua_Param = lua_Param;
    return view;
}

void UIVirtualScrollerDiscretization::Describe(TypeBuilder<UIVirtualScrollerDiscretization>& type) {
    type.Field("ThresholdValue", &UIVirtualScrollerDiscretization::ThresholdValue, Stored);
}

Vector2 UIVirtualScrollerDiscretization::Position() const {
    const auto* view = Owner().GetComponent<ScrollView>();
    // Without a scroll view both ends of a drag read as zero, so the drag counts as no movement.
    return view ? view->NormalizedPosition() : Vector2();
}

void UIVirtualScrollerDiscretization::OnEndDrag(PointerEventData& event) {
    auto* scroller = Owner().GetComponent<VirtualScroller>();
    const int count = scroller ? scroller->NumberOfCells() : 0;
    if (count <= 1) return;
    // Takes the final position, which may differ from the one at the last drag event.
    OnDrag(event);
    const Vector2 moved = newNormalizedPos - oldNormalizedPos;
    // Makes a move towards higher indices positive on both axes; the vertical position falls as
    // the list advances, hence the minus sign.
    const float onwards = scroller->scrollDirection == Axis::Horizontal ? moved.x : -moved.y;
    // The threshold shrinks with the count, as a cell's share of the list does: 0.1 with 20 cells
    // gives 0.005. Beyond it the visible range decides. In a view one cell long, dragging on from
    // cell 4 shows 4 and 5, and 4 + 1 gives 5; dragging back shows 3 and 4, and 4 - 1 gives 3.
    const int target = std::abs(onwards) <= ThresholdValue / count ? scroller->EndDataIndex()
                       : onwards > 0                               ? scroller->StartDataIndex() + 1
                                                                   : scroller->EndDataIndex() - 1;
    // At either end of the list the neighbour may not exist, so the first or last cell is taken.
    scroller->JumpToDataIndex(Clamp(target, 0, count - 1),
                              {.ease = scroller->snapTweenType, .seconds = scroller->snapTweenTime});
}

}  // namespace noxa
