#pragma once

#include <deque>

#include "engine/gui/controls/scroll_view.h"
#include "engine/tween/tween.h"

namespace noxa {

class VirtualScroller;

/// Shows one cell of a `VirtualScroller` at a time, and is recycled for others.
class CellView : public Component {
public:
    static void Describe(TypeBuilder<CellView>& type);

    virtual void RefreshCellView() {}

    int dataIndex = 0;
    int cellIndex = 0;    ///< Its place along the scroller, which does not loop: the same number.
    bool active = false;  ///< Whether it shows a cell.

private:
    friend class VirtualScroller;

    ObjectRef m_Template;
};

/// A component that implements this tells a `VirtualScroller` what to show. Its answers may reload the scroller.
class ScrollerDelegate {
public:
    virtual int GetNumberOfCells(VirtualScroller& scroller) = 0;
    /// Along the scroll axis.
    virtual float GetCellViewSize(VirtualScroller& scroller, int dataIndex) = 0;
    /// Fills a view that it gets from `VirtualScroller::GetCellView`.
    virtual Ref<CellView> GetCellView(VirtualScroller& scroller, int dataIndex, int cellIndex) = 0;

protected:
    ~ScrollerDelegate() = default;
};

/// Fills the `ScrollView` of its object with a list of any length, keeping views only for the cells in sight. The cost
/// of scrolling does not depend on the length.
///
/// Scroll positions are local units from the start of the list, which is its top or left end, to that of the view.
class VirtualScroller final : public UiComponent, public BeginDragHandler {
public:
    enum class CellEdge { Start, End };

    struct Jump {
        float scrollerOffset = 0;  ///< Where in the view the cell lands, as a share of it; it may be any number.
        float cellOffset = 0;      ///< Which point of the cell lands there, as a share of it.
        bool useSpacing = true;    ///< Whether the gaps around the cell count as a part of it.
        Ease ease = Ease::Linear;
        float seconds = 0;     ///< With 0 it is there, and has called `onArrival`, when the call returns.
        Callback<> onArrival;  ///< Dropped if a drag, a reload or another jump comes first.
    };

    static void Describe(TypeBuilder<VirtualScroller>& type);

    /// The component implements `ScrollerDelegate`. The cells are loaded in this frame unless `ReloadData` does it.
    void SetDelegate(Component& delegate);
    ScrollView* GetScrollView() const { return Owner().GetComponent<ScrollView>(); }

    /// For the delegate: a recycled view of that template, or a new one. Its indexes are already those of the cell.
    CellView& GetCellView(const CellView& cellTemplate);
    /// Asks for the number and the sizes of the cells again, and shows them anew at a normalised position.
    void ReloadData(float normalizedPosition = 0);
    void RefreshActiveCellViews();

    int NumberOfCells() const { return static_cast<int>(m_Cells.size()); }
    /// The first and the last cell in sight; 0 and -1 without cells.
    int StartDataIndex() const { return m_First; }
    int EndDataIndex() const { return m_First + static_cast<int>(m_Shown.size()) - 1; }
    /// Along the scroll axis.
    float ViewSize() const;
    /// The greatest scroll position; 0 if the cells fit the view.
    float ScrollSize() const;
    float ScrollPosition() const;
    /// Clamps.
    void SetScrollPosition(float position);
    float NormalizedScrollPosition() const;
    /// An index past the last cell gives the end of that cell.
    float GetScrollPositionForDataIndex(int dataIndex, CellEdge edge) const;

    void JumpToDataIndex(int dataIndex, Jump jump);
    bool IsTweening() const { return m_Jump.IsPlaying(); }

    void OnBeginDrag(PointerEventData& event) override;

    Axis scrollDirection = Axis::Vertical;
    float spacing = 0;
    /// Before the first cell and after the last.
    float paddingStart = 0;
    float paddingEnd = 0;
    /// For whoever makes it settle on a cell.
    Ease snapTweenType = Ease::OutQuad;
    float snapTweenTime = 0.25f;
    /// A view began or ceased to show a cell; `CellView::active` tells which.
    Signal<CellView&> cellViewVisibilityChanged;

private:
    struct Cell {
        float start = 0;
        float end = 0;
    };

    void OnEnable() override;
    void LateUpdate() override;

    RectTransform* Content() const;
    float Length() const;
    void MoveContent(float position);
    /// Carries out a pending reload, and brings the views up to date.
    void Refresh();
    void Reload(float normalizedPosition);
    std::vector<Cell> MeasureCells();
    void PrepareContent(ScrollView& view);
    std::pair<int, int> CellsInSight() const;
    void ShowCellsInSight();
    Ref<CellView> Show(int dataIndex);
    void PlaceView(CellView& view) const;
    void RecycleLast();
    void Recycle(const Ref<CellView>& view);

    Ref<Component> m_Delegate;
    std::vector<Cell> m_Cells;
    std::deque<Ref<CellView>> m_Shown;  // Of the cells from m_First on.
    std::vector<Ref<CellView>> m_Spare;
    int m_First = 0;
    int m_Requested = 0;  // The cell that the delegate is being asked for, and the view that it took.
    Ref<CellView> m_HandedOut;
    bool m_Busy = false;  // The delegate or a listener is running.
    std::optional<float> m_PendingReload;
    Tween m_Jump;
};

}  // namespace noxa
