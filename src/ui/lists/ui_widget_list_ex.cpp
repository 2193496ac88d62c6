/*
 * Shows a long list or grid through a small set of items that are reused as the view scrolls.
 * SetMaxItemNum works out the lines, sizes the content, obtains enough items for the lines from
 * _minIndex to _maxIndex and fills them through the script function. When scrolling takes a line
 * at one end out of view, its items move to the other end of the window and are filled again.
 * Position 0 in _widgetList is the first item of line _minIndex, and rotations keep that order.
 * Unused items wait in _tempObjectList.
 */
#include "ui/lists/ui_widget_list_ex.h"

#include "engine/gui/controls/scroll_view.h"
#include "engine/scene/template.h"

namespace noxa {

namespace {

constexpr Vector2 kTopLeft{0, 1};

void AnchorToTopLeft(RectTransform& rect) {
    // Size and position are read first, because changing the anchors alters what the stored
    // offsets mean. With both anchors on one point, the size delta equals the size.
    const Vector2 size = rect.GetRect().Size();
    const Vector3 position = rect.LocalPosition();
    rect.SetAnchors(kTopLeft, kTopLeft);
    rect.SetSizeDelta(size);
    rect.SetLocalPosition(position);
}

}  // namespace

void Describe(TypeBuilder<UIWidgetListEx::ArrangeType>& type) {
    using enum UIWidgetListEx::ArrangeType;
    type.Name("ArrangeType").Constant("Horizontal", Horizontal).Constant("Vertical", Vertical);
}

void UIWidgetListEx::Describe(TypeBuilder<UIWidgetListEx>& type) {
    using Self = UIWidgetListEx;
    type.Field("_uiTemplate", &Self::_uiTemplate, Stored)
        .Field("_padding", &Self::_padding, Stored)
        .Field("_cellSize", &Self::_cellSize, Stored)
        .Field("_spacing", &Self::_spacing, Stored)
        .Field("_arrangeType", &Self::_arrangeType, Stored)
        .Field("_maxItemNum", &Self::maxItemNum, Stored);
}

void UIWidgetListEx::SetMaxItemNum(int num, Function callback, Value param) {
    // The order matters: the content must be known before it is measured, clearing returns the old
    // items for reuse, and the line count is needed for the content's size and the number of
    // items.
    InitValue();
    maxItemNum = num;
    _itemFunc = std::move(callback);
    _itemParam = std::move(param);
    ClearAllItems();
    InitRowAndCol();
    InitContentSize();
    InitItemList();
    for (int position = 0; position < std::ssize(_widgetList); ++position) ResetChild(position);
}

void UIWidgetListEx::ForceUpdateItem(int realIndex) {
    // If position 0 stands for index 6, index 10 is at position 4. Index 5 gives -1 and is
    // ignored, as are indices beyond the window; those are filled when they scroll in.
    const int64_t position = realIndex - CalculateTheRealIndex(0);
    if (position >= 0 && position < std::ssize(_widgetList) && _widgetList[position]) {
        _itemFunc(_widgetList[position], realIndex, _itemParam);
    }
}

void UIWidgetListEx::ResetPosition() {
    if (_content) _content->SetLocalPosition({_startPos, 0});
}

void UIWidgetListEx::OnDisable() {
    // Nothing is shown again until SetMaxItemNum is called; scrolling meanwhile finds an empty
    // list and returns.
    ClearAllItems();
    _itemFunc = {};
}

void UIWidgetListEx::InitValue() {
    // A known content means that the setup has been done, so the scroll event is connected only
    // once.
    if (_content) return;
    auto* view = Owner().GetComponent<ScrollView>();
    if (!view || !view->content) throw Error(Place() + " needs a scroll view with a content");
    _content = view->content;
    _viewport = view->ViewRect();
    AnchorToTopLeft(*_content);
    if (view->viewport) {
        AnchorToTopLeft(*_viewport);
        // The pivot moves to the corner, and the rectangle stays.
        const Vector2 min = _viewport->OffsetMin(), max = _viewport->OffsetMax();
        _viewport->SetPivot(kTopLeft);
        _viewport->SetOffsets(min, max);
    }
    _startPos = _content->LocalPosition();
    view->onValueChanged.Connect(this, [this](Vector2) { OnScrollRectValueChanged(); });
}

void UIWidgetListEx::InitRowAndCol() {
    const int along = IndexOf(Along()), across = IndexOf(Across());
    // The last cell of a line has no spacing after it, so one spacing is added to the room. For a
    // width of 320, cells of 100 and a spacing of 10, 330 / 110 gives 3 cells. Even a narrow
    // content gets one.
    const float room = _content->GetRect().Size()[across] + _spacing[across] - _padding.Total(Across());
    m_PerLine = std::max(FloorToInt(room / Pitch(Across())), 1);
    m_Lines = CeilToInt(double(std::max(maxItemNum, 0)) / m_PerLine);

    const int linesInSight =
        std::max(CeilToInt((_viewport->GetRect().Size()[along] + _spacing[along]) / Pitch(Along())), 0);
    _maxIndex = std::min<int64_t>(int64_t{_minIndex} + linesInSight, m_Lines - 1);
    _minIndex = std::max(_maxIndex - linesInSight, 0);
}

void UIWidgetListEx::InitContentSize() {
    // No spacing follows the last line: 4 lines with a pitch of 110 and a spacing of 10 take 430,
    // plus padding.
    _content->SetSizeWithCurrentAnchors(
        Along(), Pitch(Along()) * m_Lines - _spacing[IndexOf(Along())] + _padding.Total(Along()));
}

void UIWidgetListEx::InitItemList() {
    // Items destroyed while they waited must go, since the loop below uses what it takes without a
    // test.
    std::erase(_tempObjectList, nullptr);
    const int64_t wanted = int64_t{m_PerLine} * (_maxIndex - _minIndex + 1);
    while (std::ssize(_widgetList) < wanted) {
        if (_tempObjectList.empty()) {
            auto& item = InstantiateInactive(*_uiTemplate, _content.Get()).GetOrAddComponent<RectTransform>();
            // ResetChild places items by their centre.
            item.SetPivot(Vector2(0.5f));
            item.SetAnchors(kTopLeft, kTopLeft);
            item.SetLocalScale(Vector3(1));
            _tempObjectList.emplace_back(item);
        }
        _widgetList.push_back(_tempObjectList.front());
        _tempObjectList.pop_front();
        // Reused items are sized too, as the cell size may have changed since they were made.
        _widgetList.back()->SetSizeDelta(_cellSize);
    }
}

void UIWidgetListEx::ResetChild(int position) {
    const Ref<RectTransform> item = position < std::ssize(_widgetList) ? _widgetList[position] : nullptr;
    const int64_t index = CalculateTheRealIndex(position);
    // The last line may be incomplete: with 10 items, 3 to a line, its slots for indices 10 and 11
    // are switched off.
    if (item) item->Owner().SetActive(index < maxItemNum);
    if (!item || index >= maxItemNum) return;

    Vector2 cell;
    cell[IndexOf(Along())] = _minIndex + position / m_PerLine;
    cell[IndexOf(Across())] = position % m_PerLine;
    // In column 1, cells of 100 with a spacing of 10 have their centre at 1.5 * 100 + 10 = 160,
    // plus padding. The vertical value is negated below because y points up.
    const Vector2 center = (cell + 0.5f) * _cellSize + cell * _spacing + Vector2(_padding.left, _padding.top);
    item->SetLocalPosition({center.x, -center.y, 0});
    _itemFunc(item, static_cast<int>(index), _itemParam);
}

void UIWidgetListEx::OnScrollRectValueChanged() {
    if (_widgetList.empty() || !_content || !_viewport) return;
    // All of these are distances from the content's top or left edge.
    const Rect view = _viewport->RectIn(*_content);
    const float viewStart = IsVertical() ? -view.Max().y : view.x;
    const float viewEnd = viewStart + view.Size()[IndexOf(Along())];
    const auto startOf = [this](int line) { return _padding.Leading(Along()) + line * Pitch(Along()); };

    const int count = static_cast<int>(_widgetList.size());
    if (startOf(_minIndex) + _cellSize[IndexOf(Along())] <= viewStart && _maxIndex < m_Lines - 1) {
        ++_minIndex;
        ++_maxIndex;
        // The first line's items go to the end and become the new last line. The others keep their
        // indices, so only the moved ones are filled again, after the window has changed.
        std::rotate(_widgetList.begin(), _widgetList.begin() + m_PerLine, _widgetList.end());
        for (int position = count - m_PerLine; position < count; ++position) ResetChild(position);
    } else if (startOf(_maxIndex) >= viewEnd && _minIndex > 0) {
        --_minIndex;
        --_maxIndex;
        // The reverse: the last line's items go to the front and become the new first line.
        std::rotate(_widgetList.begin(), _widgetList.end() - m_PerLine, _widgetList.end());
        for (int position = m_PerLine - 1; position >= 0; --position) ResetChild(position);
    }
}

void UIWidgetListEx::ClearAllItems() {
    while (!_widgetList.empty()) {
        const Ref<RectTransform> item = _widgetList.back();
        // The item leaves the list before it is switched off, so its handlers do not find it
        // there. Destroyed items are dropped instead of being kept for reuse.
        _widgetList.pop_back();
        if (!item) continue;
        _tempObjectList.push_back(item);
        item->Owner().SetActive(false);
    }
}

}  // namespace noxa
