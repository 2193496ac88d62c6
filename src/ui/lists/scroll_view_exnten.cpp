/*
 * Tracks cells under a scroll view's content and derives the content's length from their number,
 * size and spacing. InitTrans and InitCellCfg supply what the other methods calculate with, unless
 * stored fields already do. AddCell attaches a cell and resizes the content, and MoveToIdx and
 * GetIdxPos then work from the resulting size. The flag _isHorizontal picks the axis for all of
 * this, so the content's anchors and size have to be set again after it changes.
 */
#include "ui/lists/scroll_view_exnten.h"

#include "engine/core/log.h"
#include "engine/gui/controls/scroll_view.h"
#include "ui/tween/tween_helper.h"

namespace noxa {

namespace {

RectTransform& RectOf(const Transform* transform) {
    // Throws for a null transform as well as for one without a rectangle, so the methods that use
    // it need both transforms set. The ScrollRectTrans and ContentRectTrans properties look the
    // rectangle up without throwing.
    if (RectTransform* rect = RectTransform::Of(transform)) return *rect;
    throw Error("ScrollViewExnten needs the rectangles of a scroll view and its content");
}

}  // namespace

void ScrollViewExnten::Describe(TypeBuilder<ScrollViewExnten>& type) {
    using Self = ScrollViewExnten;
    // Registers one member under two names, the underscored one for stored data and the other for
    // scripts, so both reach the same value.
    const auto field = [&](std::string_view stored, std::string_view scripted, auto member) {
        type.Field(stored, member, Stored).Field(scripted, member, Scripted);
    };
    field("_scrollTrans", "ScrollTrans", &Self::_scrollTrans);
    field("_contentTrans", "ContentTrans", &Self::_contentTrans);
    field("_contentSize", "ContentSize", &Self::_contentSize);
    field("_cellSize", "CellSize", &Self::_cellSize);
    field("_cellSpace", "CellSpace", &Self::_cellSpace);
    field("_isHorizontal", "IsHorizontal", &Self::_isHorizontal);
    type.Property("ScrollRectTrans", &Self::ScrollRectTrans, Scripted)
        .Property("ScrollRectCom", &Self::ScrollRectCom, Scripted)
        .Property("ContentRectTrans", &Self::ContentRectTrans, Scripted)
        .Property("ScrollSize", &Self::ScrollSize, Scripted)
        .Property("CellNum", &Self::CellNum, Scripted)
        .Method("InitTrans", &Self::InitTrans, Scripted)
        .Method("InitCellCfg", &Self::InitCellCfg, Scripted)
        .Method("InitContentAnchorAndPivot", &Self::InitContentAnchorAndPivot, Scripted)
        .Method("AddCell", &Self::AddCell, Scripted)
        .Method("RemoveCell", &Self::RemoveCell, Scripted)
        .Method("CheckIsInCellList", &Self::CheckIsInCellList, Scripted)
        .Method("CheckIdxIsValid", &Self::CheckIdxIsValid, Scripted)
        .Method("ResizeContentRect", &Self::ResizeContentRect, Scripted)
        .Method("Resize", &Self::Resize, Scripted)
        .Method("MoveToIdx", &Self::MoveToIdx, Scripted)
        .Method("GetIdxPos", &Self::GetIdxPos, Scripted)
        // Scripts may call it, and it has never done anything.
        .Method(
            "MoveOffset", [](Self&, float, float) {}, Scripted);
}

ScrollView* ScrollViewExnten::ScrollRectCom() const {
    return _scrollTrans ? _scrollTrans->Owner().GetComponent<ScrollView>() : nullptr;
}

Vector2 ScrollViewExnten::ScrollSize() const {
    return RectOf(_scrollTrans.Get()).GetRect().Size();
}

void ScrollViewExnten::InitTrans(Ref<Transform> scroll, Ref<Transform> content) {
    _scrollTrans = std::move(scroll);
    _contentTrans = std::move(content);
}

void ScrollViewExnten::InitCellCfg(float cellW, float cellH, float spaceX, float spaceY) {
    _cellSize = {cellW, cellH};
    _cellSpace = {spaceX, spaceY};
}

void ScrollViewExnten::InitContentAnchorAndPivot() {
    // The left middle for a row and the top left for a column. With both anchors and the pivot on
    // that point, the content's size does not depend on its parent's, and it grows to the right or
    // downwards from a fixed start.
    const Vector2 start(0, _isHorizontal ? 0.5f : 1);
    RectTransform& content = RectOf(_contentTrans.Get());
    content.SetAnchors(start, start);
    content.SetPivot(start);
}

void ScrollViewExnten::AddCell(Transform& cell) {
    // A cell listed twice would be counted twice in the content's length.
    if (CheckIsInCellList(cell)) return Log::Error("AddCell Fail trans {0} has exist", cell.Name());
    // RectOf throws before the cell is listed, so an add that fails for want of a content
    // rectangle leaves the list as it was.
    cell.SetParent(&RectOf(_contentTrans.Get()));
    _cellList.emplace_back(cell);
    ResizeContentRect();
}

void ScrollViewExnten::RemoveCell(Transform& cell) {
    // The reference leaves the list before the object is destroyed, so CellNum does not count a
    // dead cell.
    if (std::erase(_cellList, &cell) == 0) return Log::Error("RemoveCell: trans {0} is not in cellList", cell.Name());
    cell.Owner().DestroyImmediate();
}

bool ScrollViewExnten::CheckIsInCellList(Ref<Transform> cell) const {
    return std::ranges::count(_cellList, cell) > 0;
}

void ScrollViewExnten::ResizeContentRect() {
    const int axis = IndexOf(Along());
    _contentSize = _cellSize;
    // There is one space fewer than there are cells: 4 cells of 100 with a space of 10 take 400 +
    // 30 = 430. The other axis keeps the size of one cell.
    _contentSize[axis] = _cellSize[axis] * CellNum() + _cellSpace[axis] * (CellNum() - 1);
    Resize(_contentSize.x, _contentSize.y);
}

void ScrollViewExnten::Resize(float x, float y) {
    // _contentSize is not touched here, so after a direct call GetIdxPos still uses the stored
    // size.
    RectOf(_contentTrans.Get()).SetSizeWithCurrentAnchors(Along(), _isHorizontal ? x : y);
}

void ScrollViewExnten::MoveToIdx(int idx) {
    if (!_isHorizontal || !CheckIdxIsValid(idx)) return;
    RectTransform& content = RectOf(_contentTrans.Get());
    // Negative when the content is wider than its parent: 300 - 430 = -130.
    const float range = RectOf(content.Parent()).GetRect().width - content.GetRect().width;
    // Of 4 cells, index 0 goes to 0, index 2 to about -86.7 and index 3 to -130, where the
    // content's right end meets its parent's. This counts on the left anchor and pivot from
    // InitContentAnchorAndPivot. A single cell would divide by zero, hence the test.
    const float x = CellNum() > 1 ? range / (CellNum() - 1) * idx : 0;
    TweenHelper::DoRectAnchoredPosition(content, {x, content.AnchoredPosition().y}, 0.5f);
}

Vector2 ScrollViewExnten::GetIdxPos(int idx) const {
    const int axis = IndexOf(Along());
    Vector2 position;
    position[axis] = -std::max((_cellSize + _cellSpace)[axis] * idx, (_contentSize - ScrollSize())[axis]);
    return position;
}

}  // namespace noxa
