/*
 * Does what layout groups have in common: picks the children that take part, keeps the padding out
 * of the derived classes' measuring and converts alignment into an offset. `PrepareLayout` must
 * run before `MeasureLayout` is asked about the same axis, as the latter only returns the stored
 * result.
 */
#include "engine/gui/layout/layout_group.h"

#include "engine/core/pool.h"
#include "engine/gui/layout/layout_element.h"

namespace noxa {

void Insets::Describe(TypeBuilder<Insets>& type) {
    type.ByValue()
        .Constructor<float, float, float, float>()
        .Field("left", &Insets::left, Stored | Scripted)
        .Field("right", &Insets::right, Stored | Scripted)
        .Field("top", &Insets::top, Stored | Scripted)
        .Field("bottom", &Insets::bottom, Stored | Scripted);
}

void LayoutGroup::Describe(TypeBuilder<LayoutGroup>& type) {
    type.Property("padding", &LayoutGroup::Padding, &LayoutGroup::SetPadding, Stored | Scripted)
        .Property("childAlignment", &LayoutGroup::ChildAlignment, &LayoutGroup::SetChildAlignment, Stored | Scripted);
}

void LayoutGroup::PrepareLayout(Axis axis) {
    ScratchList<RectTransform*> children;
    CollectChildren(children);
    LayoutSize needed = MeasureChildren(children, axis);
    // The flexible size is a weight, not a length, so it gets no padding.
    needed.min += m_Padding.Total(axis);
    needed.preferred += m_Padding.Total(axis);
    m_Needed[IndexOf(axis)] = needed;
}

void LayoutGroup::ApplyLayout(Axis axis) {
    ScratchList<RectTransform*> children;
    CollectChildren(children);
    PlaceChildren(children, axis);
}

float LayoutGroup::Room(Axis axis) const {
    // Negative if the padding exceeds the rectangle.
    return GetRectTransform().GetRect().Size()[IndexOf(axis)] - m_Padding.Total(axis);
}

float LayoutGroup::StartOffset(Axis axis, float contentSize) const {
    // Spare room is split by the alignment: with leading padding 10, room 320, content 200 and a
    // share of 0.5, content begins at 10 + 60 = 70. Content larger than the room makes the second
    // part negative or zero.
    return m_Padding.Leading(axis) + (Room(axis) - contentSize) * LeadingShare(m_ChildAlignment)[IndexOf(axis)];
}

void LayoutGroup::CollectChildren(std::vector<RectTransform*>& children) const {
    for (const Transform* each : GetTransform().Children()) {
        RectTransform* child = RectTransform::Of(each);
        if (!child || !child->Owner().ActiveSelf()) continue;
        const auto* element = FindEnabled<LayoutElement>(child->Owner());
        // A disabled `LayoutElement` is not found, so its ignore flag does not count.
        if (!element || !element->IgnoreLayout()) children.push_back(child);
    }
}

}  // namespace noxa
