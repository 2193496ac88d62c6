/*
 * Converts between screen points, world points and rectangles by way of rays. A screen point
 * becomes a ray in ScreenPointToRay, which then meets either the endless plane of a rectangle
 * (ScreenPointToWorld, ScreenPointToLocal) or the rectangle itself (Raycast, ContainsScreenPoint).
 * A null camera is handled in just two places, ScreenPointToRay and WorldToScreenPoint, and the
 * rest pass it on to them.
 */
#include "engine/gui/rect_mapping.h"

#include "engine/gfx/cameras/camera.h"
#include "engine/gui/canvas/canvas.h"
#include "engine/scene/scene_object.h"

namespace noxa {

namespace {

// An overlay has no eye; its rays start in front of anything that its graphics are likely to be tilted to.
constexpr float kOverlayRayStart = -10000;

std::optional<float> DistanceToPlane(const RectTransform& rect, const Ray& ray) {
    return Plane::Through(rect.Position(), rect.Forward()).Raycast(ray);
}

// Plain transforms add no corners, but their children are still visited. An inactive child is
// skipped with its whole subtree; the node that the walk starts from is not checked.
void Enclose(const Transform& node, const Matrix4& worldToRoot, std::optional<Bounds>& bounds) {
    if (const RectTransform* rect = RectTransform::Of(&node)) {
        for (const Vector3& corner : rect->WorldCorners()) {
            const Vector3 point = TransformPoint(worldToRoot, corner);
            // The first corner seeds the box with zero size. Starting from a default box instead
            // would wrongly take in that box's own position.
            if (!bounds) bounds = Bounds{point, {}};
            bounds->Encapsulate(point);
        }
    }
    for (const Transform* child : node.Children()) {
        if (child->Owner().ActiveSelf()) Enclose(*child, worldToRoot, bounds);
    }
}

}  // namespace

void RectMapping::Describe(TypeBuilder<RectMapping>& type) {
    type.Static("WorldToScreenPoint", &WorldToScreenPoint, Scripted)
        .Static("ScreenPointToWorld", &ScreenPointToWorld, Scripted)
        .Defaults(nullptr)
        .Static("ScreenPointToLocal", &ScreenPointToLocal, Scripted)
        .Defaults(nullptr)
        .Static("ContainsScreenPoint", &ContainsScreenPoint, Scripted)
        .Defaults(nullptr)
        .Static("RelativeBounds", &RelativeBounds, Scripted);
}

Ray RectMapping::ScreenPointToRay(const Camera* camera, Vector2 screenPoint) {
    return camera ? camera->ScreenPointToRay(screenPoint) : Ray({screenPoint, kOverlayRayStart}, kForward);
}

std::optional<Vector2> RectMapping::ScreenPointOf(std::string_view path, Vector2 within) {
    const SceneObject* object = SceneObject::Find(path);
    const RectTransform* rect = object ? object->GetComponent<RectTransform>() : nullptr;
    const Canvas* canvas = rect ? Canvas::Above(rect) : nullptr;
    // A failed step above leaves null for the next one, so this one check covers a missing object,
    // a missing rectangle and a missing canvas.
    if (!canvas) return std::nullopt;
    const std::array<Vector3, 4> corners = rect->WorldCorners();
    // The corners go clockwise from the bottom left.
    const Vector3 across = corners[3] - corners[0], up = corners[1] - corners[0];
    // The edges are world vectors, so this also holds for a turned or scaled rectangle. Fractions
    // of 0.5 and 0.5 give its centre.
    return WorldToScreenPoint(canvas->EventCamera(), corners[0] + across * within.x + up * within.y);
}

Vector2 RectMapping::WorldToScreenPoint(const Camera* camera, Vector3 worldPoint) {
    return Vector2(camera ? camera->WorldToScreenPoint(worldPoint) : worldPoint);
}

std::optional<Vector3> RectMapping::ScreenPointToWorld(const RectTransform& rect, Vector2 screenPoint, const Camera* camera) {
    const Ray ray = ScreenPointToRay(camera, screenPoint);
    const auto distance = DistanceToPlane(rect, ray);
    return distance ? std::optional(ray.PointAt(*distance)) : std::nullopt;
}

std::optional<Vector2> RectMapping::ScreenPointToLocal(const RectTransform& rect, Vector2 screenPoint, const Camera* camera) {
    const auto point = ScreenPointToWorld(rect, screenPoint, camera);
    // Local coordinates count from the pivot: the left edge of a rectangle 100 wide with a pivot
    // of 0.5 is at -50.
    return point ? std::optional(Vector2(rect.InverseTransformPoint(*point))) : std::nullopt;
}

bool RectMapping::ContainsScreenPoint(const RectTransform& rect, Vector2 screenPoint, const Camera* camera) {
    return Raycast(rect, ScreenPointToRay(camera, screenPoint)).has_value();
}

std::optional<float> RectMapping::Raycast(const RectTransform& rect, const Ray& ray) {
    // By the world axes, which are cheaper than the inverse matrix, and do not care for the scale along z.
    const Matrix4& toWorld = rect.LocalToWorld();
    const Vector3 right(toWorld[0]), up(toWorld[1]), normal = glm::cross(right, up);
    const float approach = glm::dot(normal, ray.direction);
    // Zero means that the ray runs along the plane, or that a zero scale has left no normal.
    // Leaving here keeps both divisions below from dividing by zero.
    if (approach == 0) return std::nullopt;

    const Vector3 fromPivot = ray.origin - Vector3(toWorld[3]);
    // The sign of approach cancels out, so the rectangle is hit from either side.
    const float distance = -glm::dot(normal, fromPivot) / approach;
    const Vector3 offset = fromPivot + ray.direction * distance;
    // Solves offset = x * right + y * up, as each cross product cancels one of the two axes. With
    // right (2, 0, 0), up (0, 1, 0) and offset (6, 3, 0), the normal is (0, 0, 2) and x is 12 / 4
    // = 3.
    const Vector2 local = Vector2(glm::dot(glm::cross(offset, up), normal), glm::dot(glm::cross(right, offset), normal)) / SqrLength(normal);

    const Rect& area = rect.GetRect();
    // Edges count as inside, so a point on the shared edge of two rectangles hits both. A negative
    // width or height contains nothing.
    const bool inside = local.x >= area.x && local.x <= area.Max().x && local.y >= area.y && local.y <= area.Max().y;
    return inside && distance >= 0 ? std::optional(distance) : std::nullopt;
}

Bounds RectMapping::RelativeBounds(const Transform& root, const Transform& child) {
    std::optional<Bounds> bounds;
    Enclose(child, root.WorldToLocal(), bounds);
    // Without a single rectangle in the subtree there is no box to report, and a default one is
    // returned.
    return bounds.value_or(Bounds{});
}

}  // namespace noxa
