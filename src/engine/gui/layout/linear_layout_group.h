#pragma once

#include "engine/gui/layout/layout_group.h"

namespace noxa {

/// Lines children up. Each gets its minimum, then as much of its preferred size as there is room for, then its share
/// of what is left.
class LinearLayoutGroup : public LayoutGroup {
public:
    static void Describe(TypeBuilder<LinearLayoutGroup>& type);

    float Spacing() const { return m_Spacing; }
    /// Whether the group sizes the children; otherwise they keep the size that they have.
    bool ChildControlWidth() const { return m_ControlSize[0]; }
    bool ChildControlHeight() const { return m_ControlSize[1]; }
    /// Whether every child counts as flexible.
    bool ChildForceExpandWidth() const { return m_ForceExpand[0]; }
    bool ChildForceExpandHeight() const { return m_ForceExpand[1]; }
    void SetSpacing(float spacing) { Change(m_Spacing, spacing); }
    void SetChildControlWidth(bool control) { Change(m_ControlSize[0], control); }
    void SetChildControlHeight(bool control) { Change(m_ControlSize[1], control); }
    void SetChildForceExpandWidth(bool expand) { Change(m_ForceExpand[0], expand); }
    void SetChildForceExpandHeight(bool expand) { Change(m_ForceExpand[1], expand); }

protected:
    explicit LinearLayoutGroup(Axis direction) : m_Direction(direction) {}

private:
    LayoutSize MeasureChildren(Children children, Axis axis) const override;
    void PlaceChildren(Children children, Axis axis) const override;

    LayoutSize MeasureChild(const RectTransform& child, Axis axis) const;
    void PlaceAlong(Children children, Axis axis) const;
    void PlaceAcross(Children children, Axis axis) const;
    void PlaceInCell(RectTransform& child, Axis axis, float start, float size) const;

    Axis m_Direction;
    float m_Spacing = 0;
    std::array<bool, 2> m_ControlSize{true, true};
    std::array<bool, 2> m_ForceExpand{true, true};
};

/// A row, from the left.
class HorizontalLayoutGroup final : public LinearLayoutGroup {
public:
    HorizontalLayoutGroup() : LinearLayoutGroup(Axis::Horizontal) {}
};

/// A column, from the top.
class VerticalLayoutGroup final : public LinearLayoutGroup {
public:
    VerticalLayoutGroup() : LinearLayoutGroup(Axis::Vertical) {}
};

}  // namespace noxa
