#pragma once

#include "engine/gui/canvas/canvas.h"
#include "engine/gui/rect_mapping.h"

namespace noxa {

struct ComponentExtensions {
    /// Null if the component's object has a plain transform.
    static RectTransform* rectTransform(const Component& component) { return RectTransform::Of(&component.GetTransform()); }
};

/// The world point under a screen point in a rectangle's plane, as seen through the canvas that `control` lies in.
/// It is the rectangle's own position if the plane cannot be met.
inline Vector2 CanvasPointUnder(const Component& control, const RectTransform& rect, Vector2 screenPoint) {
    const auto* canvas = control.Owner().GetComponentInParent<Canvas>();
    const Camera* camera = canvas ? canvas->EventCamera() : nullptr;
    return RectMapping::ScreenPointToWorld(rect, screenPoint, camera).value_or(rect.Position());
}

}  // namespace noxa
