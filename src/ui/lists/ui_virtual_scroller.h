#pragma once

#include "engine/gui/controls/virtual_scroller.h"

namespace noxa {

/// The view of a `UIVirtualScroller`'s cell.
class UIVirtualScrollerCellView final : public CellView {
public:
    static void Describe(TypeBuilder<UIVirtualScrollerCellView>& type);

    void RefreshCellView() override { lua_RefreshCellView(dataIndex, cellIndex, *this, lua_Param); }
    /// It holds one value for scripts, whatever the name.
    void SetObject(const std::string& name, Value value);
    Value GetObject(const std::string& name) const;
    /// Forgets the parameter and that value.
    void OnDestroy() override { lua_Param = catchedObject = {}; }

    Function lua_RefreshCellView;
    Value lua_Param;

private:
    Value catchedObject;
};

/// Answers a `VirtualScroller`'s questions from a script's functions, or from defaults.
class UIVirtualScroller final : public Component, public ScrollerDelegate {
public:
    static void Describe(TypeBuilder<UIVirtualScroller>& type);

    /// getNumber(param), getCellSize(dataIndex, param), and twice (dataIndex, cellIndex, view, param).
    void SetLuaCallBack(Function getNumber, Function getCellSize, Function getCellView, Function refreshCellView,
                        Value param);
    /// It gets (dataIndex, cellIndex, view, active).
    void SetVisibilityChangedCallBack(Function function) { lua_OnVisibilityChanged = std::move(function); }
    void SetDefaultCellCount(int count) { m_DefaultCellCount = count; }
    void SetDefaultCellSize(float size) { m_DefaultCellSize = size; }
    void ClearAllLuaDatas();

    /// At a normalised position; -1 keeps the present one.
    void ReloadData(float pos);
    void RefreshActiveCellViews();
    /// Brings the point `cellOffset` of a cell to the point `scrollerOffset` of the view, both as shares, as far as the
    /// list can scroll; the number of cells stands for the end. Without cells, `jumpComplete(param)` is not called.
    void JumpToDataIndex(int dataIndex, float scrollerOffset, float cellOffset, bool useSpacing, float tweenTime,
                         Function jumpComplete);

    int GetNumberOfCells(VirtualScroller& scroller) override;
    float GetCellViewSize(VirtualScroller& scroller, int dataIndex) override;
    Ref<CellView> GetCellView(VirtualScroller& scroller, int dataIndex, int cellIndex) override;

    Ref<VirtualScroller> Scroller() const { return virtualScroller; }
    /// Makes it that scroller's delegate.
    void SetScroller(Ref<VirtualScroller> scroller);

    Ref<ScrollView> scrollRect;  ///< Kept for scripts.
    Ref<UIVirtualScrollerCellView> CellViewPrefab;

private:
    void OnCreate() override { SetScroller(virtualScroller); }
    bool IsReady() const { return virtualScroller && virtualScroller->GetScrollView(); }

    Ref<VirtualScroller> virtualScroller;
    int m_DefaultCellCount = 0;
    float m_DefaultCellSize = 0;
    Function lua_GetNumber;
    Function lua_GetCellSize;
    Function lua_GetCellView;
    Function lua_RefreshCellView;
    Function lua_OnVisibilityChanged;
    Value lua_Param;
};

/// Makes the `VirtualScroller` of its object settle on the next cell, the previous one or the same when a drag ends.
class UIVirtualScrollerDiscretization final : public Component,
                                              public BeginDragHandler,
                                              public DragHandler,
                                              public EndDragHandler {
public:
    static void Describe(TypeBuilder<UIVirtualScrollerDiscretization>& type);

    void OnBeginDrag(PointerEventData&) override { oldNormalizedPos = Position(); }
    void OnDrag(PointerEventData&) override { newNormalizedPos = Position(); }
    void OnEndDrag(PointerEventData& event) override;

    float ThresholdValue = 0.1f;  ///< About the share of a cell that is too little to count.

private:
    Vector2 Position() const;

    Vector2 oldNormalizedPos;
    Vector2 newNormalizedPos;
};

}  // namespace noxa
