#pragma once

#include "engine/gui/events/handlers.h"
#include "engine/gui/ui_component.h"
#include "engine/reflect/event.h"

namespace noxa {

/// Moves a content rectangle behind a viewport by dragging, with inertia, and by the wheel. A mask does the cutting.
/// A class that overrides one of the handlers calls the base's.
class ScrollView : public UiComponent,
                   public PotentialDragHandler,
                   public BeginDragHandler,
                   public DragHandler,
                   public EndDragHandler,
                   public ScrollHandler {
public:
    enum class MovementType {
        Unrestricted,
        Elastic,  ///< The content can be pulled past its ends, and springs back.
        Clamped,
    };

    static void Describe(TypeBuilder<ScrollView>& type);

    /// `viewport`, or else its own rectangle.
    RectTransform& ViewRect() const;

    /// (0, 0) shows the content's bottom left and (1, 1) its top right; beyond that while it is pulled past an end.
    /// Pending layouts count.
    Vector2 NormalizedPosition() const;
    float HorizontalNormalizedPosition() const { return NormalizedPosition().x; }
    float VerticalNormalizedPosition() const { return NormalizedPosition().y; }
    /// These stop the movement along their axis.
    void SetNormalizedPosition(Vector2 position);
    void SetHorizontalNormalizedPosition(float position) { SetNormalized(0, position); }
    void SetVerticalNormalizedPosition(float position) { SetNormalized(1, position); }

    bool IsDragging() const { return m_DragPointer.has_value(); }
    void StopMovement() { velocity = {}; }

    void OnPotentialDrag(PointerEventData& event) override;
    void OnBeginDrag(PointerEventData& event) override;
    void OnDrag(PointerEventData& event) override;
    void OnEndDrag(PointerEventData& event) override;
    void OnScroll(PointerEventData& event) override;

    Ref<RectTransform> content;
    Ref<RectTransform> viewport;
    bool horizontal = true;
    bool vertical = true;
    MovementType movementType = MovementType::Elastic;
    float elasticity = 0.1f;  ///< About the seconds that springing back takes.
    bool inertia = true;
    float decelerationRate = 0.135f;  ///< The share of the speed that is left after a second.
    float scrollSensitivity = 40;     ///< Local units to a notch of the wheel.
    Vector2 velocity;                 ///< Of the content, in local units a second.
    /// With the normalised position, in the late update of a frame in which the content moved or changed its size.
    Event<Vector2> onValueChanged;

protected:
    void OnDisable() override;
    void LateUpdate() override;

private:
    Rect ContentBounds() const;
    Vector2 Overshoot(Vector2 shift) const;
    Vector2 Measure() const;
    void SetNormalized(int axis, float position);
    void MoveContentTo(Vector2 position);
    void Coast(float seconds);

    std::optional<int> m_DragPointer;
    Vector2 m_DragStart;
    Vector2 m_ContentAtDragStart;
    Vector2 m_LastPosition;
    Rect m_LastBounds;
    Rect m_LastView;
};
void Describe(TypeBuilder<ScrollView::MovementType>& type);

}  // namespace noxa
