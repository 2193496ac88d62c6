#pragma once

#include "engine/gui/alignment.h"
#include "engine/gui/layout/layout.h"

namespace noxa {

/// Room kept free inside the edges of a rectangle.
struct Insets {
    static void Describe(TypeBuilder<Insets>& type);

    /// At the left or the top.
    float Leading(Axis axis) const { return axis == Axis::Horizontal ? left : top; }
    float Total(Axis axis) const { return axis == Axis::Horizontal ? left + right : top + bottom; }
    bool operator==(const Insets&) const = default;

    float left = 0, right = 0, top = 0, bottom = 0;
};

/// Places the active children of its object, and asks its own parent for the room that they need.
class LayoutGroup : public UiComponent, public LayoutSource, public LayoutController {
public:
    static void Describe(TypeBuilder<LayoutGroup>& type);

    Insets Padding() const { return m_Padding; }
    Alignment ChildAlignment() const { return m_ChildAlignment; }
    void SetPadding(Insets padding) { Change(m_Padding, padding); }
    void SetChildAlignment(Alignment alignment) { Change(m_ChildAlignment, alignment); }

    LayoutSize MeasureLayout(Axis axis) final { return Needed(axis); }
    void PrepareLayout(Axis axis) final;
    void ApplyLayout(Axis axis) final;
    bool PlacesChildren() const final { return true; }

protected:
    using Children = std::span<RectTransform* const>;

    /// What the children need together, without the padding.
    virtual LayoutSize MeasureChildren(Children children, Axis axis) const = 0;
    virtual void PlaceChildren(Children children, Axis axis) const = 0;

    /// What `MeasureChildren` last gave, with the padding.
    LayoutSize Needed(Axis axis) const { return m_Needed[IndexOf(axis)]; }
    /// The rectangle's size less the padding.
    float Room(Axis axis) const;
    /// How far from the left or top edge content of a size begins.
    float StartOffset(Axis axis, float contentSize) const;

    template <class T>
    void Change(T& field, std::type_identity_t<T> value) {
        if (Assign(field, value)) MarkLayout();
    }

private:
    void OnEnable() override { MarkLayout(); }
    void OnDisable() override { MarkLayout(); }
    void OnChildrenChanged() override { MarkLayout(); }

    void CollectChildren(std::vector<RectTransform*>& children) const;

    Insets m_Padding;
    Alignment m_ChildAlignment = Alignment::UpperLeft;
    std::array<LayoutSize, 2> m_Needed;
};

}  // namespace noxa
