#pragma once

#include <deque>
#include <limits>

#include "engine/gui/layout/layout_group.h"
#include "engine/reflect/function.h"

namespace noxa {

class ScrollView;

/// A grid in the scroll view of its object that has items only for a window of lines: those in sight, and one more. A
/// line is a row if the grid grows downwards, and a column if it grows to the right. Each scroll event moves the
/// window by at most one line.
class UIWidgetListEx final : public Component {
public:
    enum class ArrangeType { Horizontal, Vertical };

    static void Describe(TypeBuilder<UIWidgetListEx>& type);

    /// Builds the grid anew, without moving the content. Each item is shown by `callback(item, index, param)`.
    void SetMaxItemNum(int num, Function callback = {}, Value param = {});
    /// Calls the function again for an item that is in the window.
    void ForceUpdateItem(int realIndex);
    /// Moves the content back to where it began.
    void ResetPosition();
    /// The indexes of the last row and of the last column.
    int GetRowNum() const { return (IsVertical() ? m_Lines : m_PerLine) - 1; }
    int GetColNum() const { return (IsVertical() ? m_PerLine : m_Lines) - 1; }

    Ref<SceneObject> _uiTemplate;
    Insets _padding;
    Vector2 _cellSize{100};
    Vector2 _spacing;
    ArrangeType _arrangeType = ArrangeType::Horizontal;
    int maxItemNum = std::numeric_limits<int>::max();

private:
    void Start() override { InitValue(); }
    void OnDisable() override;

    bool IsVertical() const { return _arrangeType == ArrangeType::Vertical; }
    Axis Along() const { return IsVertical() ? Axis::Vertical : Axis::Horizontal; }
    Axis Across() const { return IsVertical() ? Axis::Horizontal : Axis::Vertical; }
    float Pitch(Axis axis) const { return std::max((_cellSize + _spacing)[IndexOf(axis)], 1.f); }
    int64_t CalculateTheRealIndex(int position) const { return position + int64_t{_minIndex} * m_PerLine; }

    void InitValue();
    void InitRowAndCol();
    void InitContentSize();
    void InitItemList();
    void ResetChild(int position);
    void OnScrollRectValueChanged();
    void ClearAllItems();

    Ref<RectTransform> _content;
    Ref<RectTransform> _viewport;
    Vector2 _startPos;
    int m_PerLine = 1;
    int m_Lines = 1;
    int _minIndex = 0;  // The window's first and last line.
    int _maxIndex = 0;
    Function _itemFunc;
    Value _itemParam;
    std::deque<Ref<RectTransform>> _widgetList;
    std::deque<Ref<RectTransform>> _tempObjectList;
};
void Describe(TypeBuilder<UIWidgetListEx::ArrangeType>& type);

}  // namespace noxa
