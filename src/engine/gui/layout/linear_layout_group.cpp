/*
 * Lines children up by summing their wishes along m_Direction and taking the largest across it.
 * Measuring and placing both go through MeasureChild, so children are placed by the same wishes
 * that were summed for the group. Each child is first given a cell, and PlaceInCell then seats it
 * there.
 */
#include "engine/gui/layout/linear_layout_group.h"

namespace noxa {

void LinearLayoutGroup::Describe(TypeBuilder<LinearLayoutGroup>& type) {
    using Self = LinearLayoutGroup;
    type.Property("spacing", &Self::Spacing, &Self::SetSpacing, Stored | Scripted)
        .Property("childControlWidth", &Self::ChildControlWidth, &Self::SetChildControlWidth, Stored | Scripted)
        .Property("childControlHeight", &Self::ChildControlHeight, &Self::SetChildControlHeight, Stored | Scripted)
        .Property("childForceExpandWidth", &Self::ChildForceExpandWidth, &Self::SetChildForceExpandWidth, Stored | Scripted)
        .Property("childForceExpandHeight", &Self::ChildForceExpandHeight, &Self::SetChildForceExpandHeight, Stored | Scripted);
}

LayoutSize LinearLayoutGroup::MeasureChild(const RectTransform& child, Axis axis) const {
    const int i = IndexOf(axis);
    const float own = child.SizeDelta()[i];
    // An uncontrolled child has equal minimum and preferred sizes, so it does not shrink when room
    // is short.
    LayoutSize size = m_ControlSize[i] ? Layout::Measure(child, axis) : LayoutSize{own, own, 0};
    if (m_ForceExpand[i]) size.flexible = std::max(size.flexible, 1.f);
    return size;
}

LayoutSize LinearLayoutGroup::MeasureChildren(Children children, Axis axis) const {
    const bool along = axis == m_Direction;
    const auto join = [along](float total, float size) { return along ? total + size : std::max(total, size); };
    // The empty check keeps size() - 1 from wrapping around. Three children 10 apart give 20.
    const float gaps = along && !children.empty() ? m_Spacing * (children.size() - 1) : 0;

    LayoutSize total{gaps, gaps, 0};
    for (const RectTransform* child : children) {
        const LayoutSize size = MeasureChild(*child, axis);
        total = {join(total.min, size.min), join(total.preferred, size.preferred), join(total.flexible, size.flexible)};
    }
    return total;
}

void LinearLayoutGroup::PlaceChildren(Children children, Axis axis) const {
    if (axis == m_Direction) {
        PlaceAlong(children, axis);
    } else {
        PlaceAcross(children, axis);
    }
}

void LinearLayoutGroup::PlaceAlong(Children children, Axis axis) const {
    const LayoutSize total = Needed(axis);
    const float length = Room(axis) + Padding().Total(axis);
    // With a minimum of 100, a preferred size of 200 and a length of 150, growth is 0.5, and a
    // child wanting 20 to 60 gets 40.
    const float growth = InverseLerp(total.min, total.preferred, length);
    const float spare = std::max(length - total.preferred, 0.f);
    const float sparePerWeight = total.flexible > 0 ? spare / total.flexible : 0;

    // Flexible children use up the spare length, so the block fills the room; otherwise it is
    // shorter by the spare and is aligned as a whole.
    float start = StartOffset(axis, total.flexible > 0 ? Room(axis) : Room(axis) - spare);
    for (RectTransform* child : children) {
        const LayoutSize wish = MeasureChild(*child, axis);
        const float size = Lerp(wish.min, wish.preferred, growth) + wish.flexible * sparePerWeight;
        PlaceInCell(*child, axis, start, size);
        start += size + m_Spacing;
    }
}

void LinearLayoutGroup::PlaceAcross(Children children, Axis axis) const {
    for (RectTransform* child : children) {
        const LayoutSize wish = MeasureChild(*child, axis);
        // In a room of 300, a child wanting 50 to 120 gets 120, or 300 if flexible. In a room of
        // 30 it still gets 50.
        const float size = Clamp(Room(axis), wish.min, wish.flexible > 0 ? kInfinity : wish.preferred);
        PlaceInCell(*child, axis, StartOffset(axis, size), size);
    }
}

void LinearLayoutGroup::PlaceInCell(RectTransform& child, Axis axis, float start, float size) const {
    const int i = IndexOf(axis);
    const float own = m_ControlSize[i] ? size : child.SizeDelta()[i];
    // A child of 40 in a cell of 100 with a leading share of 0.5 moves in by 30. A controlled
    // child fills its cell.
    child.SetInsetAndSize(axis, start + (size - own) * LeadingShare(ChildAlignment())[i], own);
}

}  // namespace noxa
