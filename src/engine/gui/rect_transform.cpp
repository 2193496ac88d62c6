/*
 * Derives a rectangle and a local position from anchors, pivot, anchored position, size delta and
 * the parent's rectangle. Setters store their value and call Place, which recomputes both and goes
 * on to the children if the rectangle has changed. A local position set directly takes the
 * opposite way: OnLocalPositionSet works the anchored position out from it. Changed rectangles of
 * active objects are also marked for layout and announced to the components.
 */
#include "engine/gui/rect_transform.h"

#include "engine/gui/canvas/canvas.h"
#include "engine/gui/layout/layout.h"
#include "engine/scene/layers.h"

namespace noxa {

void Describe(TypeBuilder<Axis>& type) {
    type.Name("RectTransform.Axis").Constant("Horizontal", Axis::Horizontal).Constant("Vertical", Axis::Vertical);
}

void RectTransform::Describe(TypeBuilder<RectTransform>& type) {
    using Self = RectTransform;
    // The first five properties are the stored state; the ones after them are computed from it and
    // from the transform.
    type.Property("anchorMin", &Self::AnchorMin, &Self::SetAnchorMin, Stored | Scripted)
        .Property("anchorMax", &Self::AnchorMax, &Self::SetAnchorMax, Stored | Scripted)
        .Property("pivot", &Self::Pivot, &Self::SetPivot, Stored | Scripted)
        .Property("anchoredPosition", &Self::AnchoredPosition, &Self::SetAnchoredPosition, Stored | Scripted)
        .Property("sizeDelta", &Self::SizeDelta, &Self::SetSizeDelta, Stored | Scripted)
        .Property("anchoredPosition3D", &Self::AnchoredPosition3D, &Self::SetAnchoredPosition3D, Scripted)
        .Property("offsetMin", &Self::OffsetMin, &Self::SetOffsetMin, Scripted)
        .Property("offsetMax", &Self::OffsetMax, &Self::SetOffsetMax, Scripted)
        .Property("rect", &Self::GetRect, Scripted)
        .Method("SetSizeWithCurrentAnchors", &Self::SetSizeWithCurrentAnchors, Scripted)
        .Method("GetLocalCorners", &Self::LocalCorners, Scripted)
        .Method("GetWorldCorners", &Self::WorldCorners, Scripted);
}

RectTransform& RectTransform::Create(std::string name, Transform* parent) {
    SceneObject& object = SceneObject::Create(std::move(name));
    object.SetLayer(parent ? parent->Owner().Layer() : Layers::kUI);
    auto& rect = object.AddComponent<RectTransform>();
    // Without keeping the world placement, the default anchors and the zero anchored position
    // apply, which centres it.
    if (parent) rect.SetParent(parent, false);
    return rect;
}

RectTransform* RectTransform::Of(const Transform* transform) {
    // Comparing for the exact type is enough because the class is final.
    const bool isRect = transform && &transform->GetType() == &TypeOf<RectTransform>();
    return isRect ? static_cast<RectTransform*>(const_cast<Transform*>(transform)) : nullptr;
}

void RectTransform::SetAnchors(Vector2 min, Vector2 max) {
    // The single | makes both assignments run even when the first has already reported a change;
    // || would drop the second one.
    if (Assign(m_AnchorMin, min) | Assign(m_AnchorMax, max)) Place();
}

void RectTransform::SetAnchoredPosition3D(Vector3 position) {
    // Place keeps the current z, so z has to be set separately from the anchored position.
    if (position.z != LocalPosition().z) PlaceAt({Vector2(LocalPosition()), position.z});
    SetAnchoredPosition(Vector2(position));
}

void RectTransform::SetOffsets(Vector2 min, Vector2 max) {
    const Vector2 size = max - min;
    if (Assign(m_SizeDelta, size) | Assign(m_AnchoredPosition, min + size * m_Pivot)) Place();
}

void RectTransform::Stretch(float margin) {
    SetAnchors(Vector2(0), Vector2(1));
    // A margin of 10 gives a size delta of -20 on each axis, so in a parent 200 wide the rectangle
    // is 180 wide.
    SetOffsets(Vector2(margin), Vector2(-margin));
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
    const int i = IndexOf(axis);
    Vector2 delta = m_SizeDelta;
    // Undoes the size formula in Place. In a parent 200 wide with anchors at 0 and 0.5, a size of
    // 120 needs a delta of 120 - 100 = 20.
    delta[i] = size - ParentRect().Size()[i] * (m_AnchorMax[i] - m_AnchorMin[i]);
    SetSizeDelta(delta);
}

void RectTransform::SetInsetAndSize(Axis axis, float inset, float size) {
    const int i = IndexOf(axis);
    const bool fromLeft = axis == Axis::Horizontal;
    // With both anchors at one spot the parent's size no longer adds to this one, and the size
    // delta is the size itself.
    m_AnchorMin[i] = m_AnchorMax[i] = fromLeft ? 0 : 1;
    m_SizeDelta[i] = size;
    // Positions count upwards, so an inset from the top is negative. An inset of 10 and a size of
    // 40 with a pivot of 0.5 give 30 from the left, or -30 from the top.
    m_AnchoredPosition[i] = fromLeft ? inset + size * m_Pivot[i] : -inset - size * (1 - m_Pivot[i]);
    Place();
}

std::array<Vector3, 4> RectTransform::LocalCorners() const {
    const Vector2 min = m_Rect.Min(), max = m_Rect.Max();
    // RectMapping::ScreenPointOf picks corners by index, so it depends on this order.
    return {{{min.x, min.y, 0}, {min.x, max.y, 0}, {max.x, max.y, 0}, {max.x, min.y, 0}}};
}

std::array<Vector3, 4> RectTransform::WorldCorners() const {
    auto corners = LocalCorners();
    for (Vector3& corner : corners) corner = TransformPoint(corner);
    return corners;
}

Rect RectTransform::RectIn(const Transform& space) const {
    const Matrix4 worldToSpace = space.WorldToLocal();
    // Starting from reversed infinities lets the first corner set both limits. A turned rectangle
    // gets a box larger than itself.
    Vector2 min(kInfinity), max(-kInfinity);
    for (const Vector3& corner : WorldCorners()) {
        const Vector2 point(noxa::TransformPoint(worldToSpace, corner));
        min = glm::min(min, point);
        max = glm::max(max, point);
    }
    return Rect::MinMax(min, max);
}

void RectTransform::OnEnable() {
    // Place does not mark inactive objects, so a rectangle changed in the meantime is caught up
    // with here.
    Layout::MarkForRebuild(*this);
}

void RectTransform::OnDisable() {
    Layout::MarkForRebuild(*this);
}

void RectTransform::OnLocalPositionSet() {
    // The inverse of the position step in Place. Without it the next Place would move the
    // transform back to its old spot.
    m_AnchoredPosition = Vector2(LocalPosition()) - AnchorPoint(ParentRect());
}

void RectTransform::OnAttached(bool keptWorldPlacement) {
    // If the world placement was kept, the local position holds and the anchored one follows from
    // it; otherwise the anchored position is kept and Place moves the transform.
    if (keptWorldPlacement) OnLocalPositionSet();
    Place();
    // If this has just replaced a plain transform, the children have not seen its rectangle yet.
    PlaceChildren();
}

void RectTransform::OnChildrenChanged() {
    Canvas::Invalidate(*this);
}

void RectTransform::Change(Vector2& field, Vector2 value) {
    if (Assign(field, value)) Place();
}

Rect RectTransform::ParentRect() const {
    const RectTransform* parent = Of(Parent());
    // Under no parent or a plain transform the rectangle is empty, so the anchors have no effect
    // and the size is just the size delta.
    return parent ? parent->m_Rect : Rect{};
}

Vector2 RectTransform::AnchorPoint(const Rect& parent) const {
    // The spot within the anchor box is chosen by the pivot: in a parent from -50 to 50, anchors
    // at 0 and 1 with a pivot of 0.25 give -25.
    return parent.Min() + parent.Size() * (m_AnchorMin + (m_AnchorMax - m_AnchorMin) * m_Pivot);
}

void RectTransform::Place() {
    const Rect parent = ParentRect();
    const Vector3 position(AnchorPoint(parent) + m_AnchoredPosition, LocalPosition().z);
    if (position != LocalPosition()) PlaceAt(position);

    const Vector2 size = parent.Size() * (m_AnchorMax - m_AnchorMin) + m_SizeDelta;
    const Vector2 min = -size * m_Pivot;
    // Children depend on this rectangle and not on where it lies, so a mere move ends here. It
    // must be stored before they are placed, as they read it through ParentRect.
    if (!Assign(m_Rect, {min.x, min.y, size.x, size.y})) return;

    PlaceChildren();
    if (!Owner().ActiveInHierarchy()) return;
    Layout::MarkForRebuild(*this);
    UiComponent::Broadcast(Owner(), &UiComponent::OnRectChanged, false);
}

void RectTransform::PlaceChildren() {
    // By index: a child's handler may change the hierarchy.
    for (int i = 0; i < ChildCount(); ++i) {
        // The descent stops at a plain transform. Rectangles below one see an empty parent
        // rectangle, so nothing changes for them.
        if (RectTransform* child = Of(&Child(i))) child->Place();
    }
}

}  // namespace noxa
