#pragma once

#include <array>

#include "engine/math/geometry.h"
#include "engine/scene/transform.h"

namespace noxa {

enum class Axis { Horizontal, Vertical };
void Describe(TypeBuilder<Axis>& type);

/// The component of a vector that lies along an axis.
constexpr int IndexOf(Axis axis) {
    return axis == Axis::Horizontal ? 0 : 1;
}

/// A transform with a rectangle, placed relative to its parent's.
///
/// The anchors mark a box in the parent's rectangle, as fractions of it. The size is that box's plus `SizeDelta`, and
/// the pivot, which is the local origin, lies at `AnchoredPosition` from the same spot of the box. Every change takes
/// effect inside the call, for the descendants too.
class RectTransform final : public Transform {
public:
    static void Describe(TypeBuilder<RectTransform>& type);

    /// A new object on the interface's layer, or on its parent's, centred in the parent.
    static RectTransform& Create(std::string name, Transform* parent = nullptr);
    /// Null for none and for a plain transform.
    static RectTransform* Of(const Transform* transform);

    Vector2 AnchorMin() const { return m_AnchorMin; }
    Vector2 AnchorMax() const { return m_AnchorMax; }
    Vector2 Pivot() const { return m_Pivot; }
    Vector2 AnchoredPosition() const { return m_AnchoredPosition; }
    Vector3 AnchoredPosition3D() const { return {m_AnchoredPosition, LocalPosition().z}; }
    Vector2 SizeDelta() const { return m_SizeDelta; }
    void SetAnchorMin(Vector2 anchor) { Change(m_AnchorMin, anchor); }
    void SetAnchorMax(Vector2 anchor) { Change(m_AnchorMax, anchor); }
    void SetAnchors(Vector2 min, Vector2 max);
    void SetPivot(Vector2 pivot) { Change(m_Pivot, pivot); }
    void SetAnchoredPosition(Vector2 position) { Change(m_AnchoredPosition, position); }
    void SetAnchoredPosition3D(Vector3 position);
    void SetSizeDelta(Vector2 size) { Change(m_SizeDelta, size); }

    /// From the lower left anchor to the lower left corner, and likewise for the upper right. Setting one leaves the
    /// other corner where it is.
    Vector2 OffsetMin() const { return m_AnchoredPosition - m_SizeDelta * m_Pivot; }
    Vector2 OffsetMax() const { return m_AnchoredPosition + m_SizeDelta * (1.f - m_Pivot); }
    void SetOffsetMin(Vector2 offset) { SetOffsets(offset, OffsetMax()); }
    void SetOffsetMax(Vector2 offset) { SetOffsets(OffsetMin(), offset); }
    void SetOffsets(Vector2 min, Vector2 max);

    /// Makes it cover its parent, less a margin on each side.
    void Stretch(float margin = 0);
    void SetSizeWithCurrentAnchors(Axis axis, float size);
    /// Anchors it to the parent's left or top edge, `inset` away from that.
    void SetInsetAndSize(Axis axis, float inset, float size);

    /// In local space.
    const Rect& GetRect() const { return m_Rect; }
    /// Bottom left, top left, top right, bottom right.
    std::array<Vector3, 4> LocalCorners() const;
    std::array<Vector3, 4> WorldCorners() const;
    /// The box around its corners in the local space of another transform.
    Rect RectIn(const Transform& space) const;

private:
    friend class Layout;

    void OnEnable() override;
    void OnDisable() override;
    void OnLocalPositionSet() override;
    void OnAttached(bool keptWorldPlacement) override;
    void OnChildrenChanged() override;

    void Change(Vector2& field, Vector2 value);
    Rect ParentRect() const;
    Vector2 AnchorPoint(const Rect& parent) const;
    void Place();
    void PlaceChildren();

    Vector2 m_AnchorMin{0.5f};
    Vector2 m_AnchorMax{0.5f};
    Vector2 m_Pivot{0.5f};
    Vector2 m_AnchoredPosition;
    Vector2 m_SizeDelta{100};
    Rect m_Rect{-50, -50, 100, 100};
    bool m_LayoutPending = false;
};

}  // namespace noxa
