#pragma once

#include <optional>
#include <string_view>

#include "engine/gui/rect_transform.h"

namespace noxa {

class Camera;

/// Maps between the screen (pixels from the bottom left) and rectangles. The camera is the one that shows the
/// rectangle, and null for an overlay canvas, whose world space is the screen.
struct RectMapping {
    static void Describe(TypeBuilder<RectMapping>& type);

    static Ray ScreenPointToRay(const Camera* camera, Vector2 screenPoint);
    static Vector2 WorldToScreenPoint(const Camera* camera, Vector3 worldPoint);

    /// The point of the rectangle's plane under a screen point, inside the rectangle or not. None if the plane is seen
    /// edge-on or lies behind the camera.
    static std::optional<Vector3> ScreenPointToWorld(const RectTransform& rect, Vector2 screenPoint,
                                                     const Camera* camera);
    static std::optional<Vector2> ScreenPointToLocal(const RectTransform& rect, Vector2 screenPoint,
                                                     const Camera* camera);
    static bool ContainsScreenPoint(const RectTransform& rect, Vector2 screenPoint, const Camera* camera);

    /// How far along a ray the rectangle itself, with its edges, is hit.
    static std::optional<float> Raycast(const RectTransform& rect, const Ray& ray);

    /// Where the point at fractions `within` an active rectangle (from its bottom left), found by its path
    /// (`SceneObject::Find`), is on the screen; none when there is no such rectangle on a canvas. Replays tap interface
    /// elements by it.
    static std::optional<Vector2> ScreenPointOf(std::string_view path, Vector2 within = {0.5f, 0.5f});

    /// The box around `child` and its active descendants in the local space of `root`.
    static Bounds RelativeBounds(const Transform& root, const Transform& child);
};

}  // namespace noxa
