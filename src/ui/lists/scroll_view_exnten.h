#pragma once

#include "engine/gui/rect_transform.h"

namespace noxa {

class ScrollView;

/// Keeps a list of cells in a scroll view's content, and sizes the content to them as a row or a column. Something
/// else places them.
class ScrollViewExnten final : public Component {
public:
    static void Describe(TypeBuilder<ScrollViewExnten>& type);

    RectTransform* ScrollRectTrans() const { return RectTransform::Of(_scrollTrans.Get()); }
    ScrollView* ScrollRectCom() const;
    RectTransform* ContentRectTrans() const { return RectTransform::Of(_contentTrans.Get()); }
    Vector2 ScrollSize() const;
    int CellNum() const { return static_cast<int>(_cellList.size()); }

    void InitTrans(Ref<Transform> scroll, Ref<Transform> content);
    void InitCellCfg(float cellW, float cellH, float spaceX, float spaceY);
    void InitContentAnchorAndPivot();

    void AddCell(Transform& cell);
    /// Destroys the cell at once, and leaves the content's size.
    void RemoveCell(Transform& cell);
    bool CheckIsInCellList(Ref<Transform> cell) const;
    bool CheckIdxIsValid(int idx) const { return idx >= 0 && idx < CellNum(); }

    void ResizeContentRect();
    /// Only along the list.
    void Resize(float x, float y);
    /// Slides a row so that the cells' indexes span its scrolling range. A column stays.
    void MoveToIdx(int idx);
    /// A content position along the list: minus the larger of the cell's offset and the scrolling range.
    Vector2 GetIdxPos(int idx) const;

    Ref<Transform> _scrollTrans;
    Ref<Transform> _contentTrans;
    Vector2 _contentSize;
    Vector2 _cellSize;
    Vector2 _cellSpace;
    bool _isHorizontal = true;

private:
    Axis Along() const { return _isHorizontal ? Axis::Horizontal : Axis::Vertical; }

    std::vector<Ref<Transform>> _cellList;
};

}  // namespace noxa
