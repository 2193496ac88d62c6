#pragma once

#include <memory>
#include <vector>

#include "engine/input/input_event.h"
#include "engine/scene/scene_object.h"

namespace noxa {

class Camera;

/// An object of the interface under a screen point; empty if there is none.
struct RaycastResult {
    static void Describe(TypeBuilder<RaycastResult>& type);

    Ref<SceneObject> object;
    Ref<Camera> camera;  ///< None on an overlay.
    Vector3 worldPosition;
    float distance = 0;
};

/// A finger or a mouse button, as its handlers see it. One record lasts from the press to the release, and handlers
/// may change it: one that writes `pointerPress` and `pointerDrag` takes the pointer over.
///
/// Make one with `std::make_shared`, and keep one by `shared_from_this`.
struct PointerEventData : std::enable_shared_from_this<PointerEventData> {
    static void Describe(TypeBuilder<PointerEventData>& type);

    static constexpr int kMouseId = -1;  ///< The left button; the right is -2 and the middle -3.

    /// The cameras to give to `RectMapping`, for what was pressed and for what is under the pointer now.
    Camera* PressEventCamera() const;
    Camera* EnterEventCamera() const;

    int pointerId = kMouseId;  ///< A finger's id, or one of the mouse's.
    MouseButton button = MouseButton::Left;
    Vector2 position;
    Vector2 delta;  ///< Since the last frame.
    Vector2 pressPosition;
    Vector2 scrollDelta;
    RaycastResult pointerCurrentRaycast;
    RaycastResult pointerPressRaycast;
    Ref<SceneObject> pointerEnter;          ///< The topmost object under it.
    std::vector<Ref<SceneObject>> hovered;  ///< That object and its ancestors.
    Ref<SceneObject> pointerPress;          ///< Gets the release.
    Ref<SceneObject> pointerClick;          ///< Gets the click, if the release is over it too.
    Ref<SceneObject> pointerDrag;           ///< Gets the drag events.
    bool eligibleForClick = false;
    bool dragging = false;
    bool useDragThreshold = true;
};

}  // namespace noxa
