/*
 * Registers the rectangle, ray and box for storage and scripts, and answers overlap, distance and
 * visibility questions about them. Boxes are held as centre and half size, so their tests compare
 * a centre's distance with the reach of the half size. Frustum::Of extracts planes of unit normal
 * from a matrix, and both Frustum::Intersects overloads rely on that length.
 */
#include "engine/math/geometry.h"

#include <glm/gtc/matrix_access.hpp>

#include "engine/reflect/type_builder.h"

namespace noxa {

void Rect::Describe(TypeBuilder<Rect>& type) {
    type.ByValue()
        .Field("x", &Rect::x, Stored | Scripted)
        .Field("y", &Rect::y, Stored | Scripted)
        .Field("width", &Rect::width, Stored | Scripted)
        .Field("height", &Rect::height, Stored | Scripted)
        .Constructor<float, float, float, float>()
        .Property("min", &Rect::Min, Scripted)
        .Property("max", &Rect::Max, Scripted)
        .Property("size", &Rect::Size, Scripted)
        .Property("center", &Rect::Center, Scripted)
        .Method("Contains", &Rect::Contains, Scripted)
        .Method("Overlaps", &Rect::Overlaps, Scripted)
        .Defaults(false);
}

bool Rect::Overlaps(Rect other, bool allowInverted) const {
    if (allowInverted) {
        // A width of -2 at x 5 gives Min 5 and Max 3, so sorting the corners yields 3 to 5.
        const auto upright = [](Rect r) { return MinMax(glm::min(r.Min(), r.Max()), glm::max(r.Min(), r.Max())); };
        return upright(*this).Overlaps(upright(other));
    }
    // Strict comparisons: rectangles that only share an edge, such as 0 to 2 and 2 to 4, do not
    // overlap.
    return other.Max().x > x && other.x < Max().x && other.Max().y > y && other.y < Max().y;
}

void Ray::Describe(TypeBuilder<Ray>& type) {
    type.ByValue()
        .Field("origin", &Ray::origin, Stored | Scripted)
        .Field("direction", &Ray::direction, Stored | Scripted)
        .Constructor<Vector3, Vector3>()
        .Method("GetPoint", &Ray::PointAt, Scripted);
}

void Bounds::Describe(TypeBuilder<Bounds>& type) {
    type.ByValue()
        .Field("center", &Bounds::center, Stored | Scripted)
        .Field("extents", &Bounds::extents, Stored | Scripted)
        .Static("New", &OfSize, Scripted)
        .Property("min", &Bounds::Min, Scripted)
        .Property("max", &Bounds::Max, Scripted)
        .Property("size", &Bounds::Size, Scripted)
        .Method("Contains", &Bounds::Contains, Scripted)
        .Method("Intersects", &Bounds::Intersects, Scripted)
        .Method("SqrDistance", &Bounds::SqrDistance, Scripted);
}

// The box only ever grows. A default box is a point at the origin, which therefore stays inside,
// so start from the first point instead.
void Bounds::Encapsulate(Vector3 point) {
    *this = MinMax(glm::min(Min(), point), glm::max(Max(), point));
}

void Bounds::Encapsulate(const Bounds& other) {
    *this = MinMax(glm::min(Min(), other.Min()), glm::max(Max(), other.Max()));
}

bool Bounds::Intersects(const Bounds& other) const {
    // Boxes that only touch do intersect, unlike rectangles.
    return glm::all(glm::lessThanEqual(glm::abs(center - other.center), extents + other.extents));
}

float Bounds::SqrDistance(Vector3 point) const {
    // Axes on which the point lies within the box come out negative and are clamped to exactly 0,
    // which Contains relies on. With extents of 1 around the origin, (3, 0, 0) gives 2 on x and 4
    // as the result.
    return SqrLength(glm::max(glm::abs(point - center) - extents, Vector3(0)));
}

Bounds Bounds::Transformed(const Matrix4& matrix) const {
    // Absolute values add up the furthest corner without visiting all eight. A box with extents of
    // 1, turned 45 degrees about z, reaches 0.71 + 0.71 = 1.41 along x.
    const auto reach = [&](int axis) { return glm::abs(Vector3(matrix[axis])) * extents[axis]; };
    return {TransformPoint(matrix, center), reach(0) + reach(1) + reach(2)};
}

Plane Plane::Through(Vector3 point, Vector3 normal) {
    normal = Normalized(normal);
    // Solves the plane equation for the given point: up through height 3 gives a distance of -3.
    return {normal, -glm::dot(normal, point)};
}

std::optional<float> Plane::Raycast(const Ray& ray) const {
    const float approach = glm::dot(normal, ray.direction);
    // A parallel ray has no single hit, even when it lies in the plane.
    if (std::abs(approach) < 1e-7f) return std::nullopt;
    // From 3 above the plane, straight down, approach is -1 and along is -3 / -1 = 3.
    const float along = -SignedDistance(ray.origin) / approach;
    return along >= 0 ? std::optional(along) : std::nullopt;
}

Frustum Frustum::Of(const Matrix4& worldToClip) {
    Frustum frustum;
    for (int i = 0; i < 6; ++i) {
        // Clip space keeps -w <= x <= w, and likewise y and z. Adding an axis row to the w row
        // gives the lower side, subtracting it the upper. The near plane relies on depths that
        // start at -1.
        const Vector4 plane = glm::row(worldToClip, 3) + glm::row(worldToClip, i / 2) * (i % 2 == 0 ? 1.f : -1.f);
        const float length = glm::length(Vector3(plane));
        frustum.planes[i] = {Vector3(plane) / length, plane.w / length};
    }
    return frustum;
}

bool Frustum::Intersects(const Bounds& bounds) const {
    // Spelt out, since cameras ask this of every renderer in every frame.
    const Vector3 c = bounds.center, e = bounds.extents;
    for (const Plane& plane : planes) {
        const Vector3 n = plane.normal;
        const float reach = std::abs(n.x) * e.x + std::abs(n.y) * e.y + std::abs(n.z) * e.z;
        if (n.x * c.x + n.y * c.y + n.z * c.z + plane.distance < -reach) return false;
    }
    // No single plane has the whole box behind it. A box near a corner of the frustum can pass
    // while still outside, so true means "perhaps visible".
    return true;
}

bool Frustum::Intersects(Vector3 center, float radius) const {
    return std::ranges::none_of(planes, [&](const Plane& plane) { return plane.SignedDistance(center) < -radius; });
}

}  // namespace noxa
