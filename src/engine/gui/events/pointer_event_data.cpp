/*
 * Exposes raycast results and pointer records to scripts, and derives the event cameras from the
 * raycasts stored in a record.
 */
#include "engine/gui/events/pointer_event_data.h"

#include "engine/gfx/cameras/camera.h"

namespace noxa {

void RaycastResult::Describe(TypeBuilder<RaycastResult>& type) {
    // Both names lead to the same member, so scripts may use either.
    type.Field("sceneObject", &RaycastResult::object, Scripted)
        .Field("gameObject", &RaycastResult::object, Scripted)
        .Field("worldPosition", &RaycastResult::worldPosition, Scripted)
        .Field("distance", &RaycastResult::distance, Scripted);
}

void PointerEventData::Describe(TypeBuilder<PointerEventData>& type) {
    using Self = PointerEventData;
    // The constructor lets scripts make an event of their own.
    type.Constructor<>()
        .Field("pointerId", &Self::pointerId, Scripted)
        .Field("button", &Self::button, Scripted)
        .Field("position", &Self::position, Scripted)
        .Field("delta", &Self::delta, Scripted)
        .Field("pressPosition", &Self::pressPosition, Scripted)
        .Field("scrollDelta", &Self::scrollDelta, Scripted)
        .Field("pointerCurrentRaycast", &Self::pointerCurrentRaycast, Scripted)
        .Field("pointerPressRaycast", &Self::pointerPressRaycast, Scripted)
        .Field("pointerEnter", &Self::pointerEnter, Scripted)
        .Field("hovered", &Self::hovered, Scripted)
        .Field("pointerPress", &Self::pointerPress, Scripted)
        .Field("pointerClick", &Self::pointerClick, Scripted)
        .Field("pointerDrag", &Self::pointerDrag, Scripted)
        .Field("eligibleForClick", &Self::eligibleForClick, Scripted)
        .Field("dragging", &Self::dragging, Scripted)
        .Field("useDragThreshold", &Self::useDragThreshold, Scripted)
        .Property("pressEventCamera", &Self::PressEventCamera, Scripted)
        .Property("enterEventCamera", &Self::EnterEventCamera, Scripted);
}

// Comes from the raycast copied at the press, so it stays the same during a drag, even over
// another canvas. Null if that canvas had no camera or the press hit nothing.
Camera* PointerEventData::PressEventCamera() const {
    return pointerPressRaycast.camera.Get();
}

// Follows the latest raycast instead, and so may change whenever the pointer is aimed.
Camera* PointerEventData::EnterEventCamera() const {
    return pointerCurrentRaycast.camera.Get();
}

}  // namespace noxa
