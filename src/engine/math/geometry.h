#pragma once

#include <array>
#include <optional>

#include "engine/math/vector.h"

namespace noxa {

/// A rectangle by its lower left corner and its size.
struct Rect {
    static void Describe(TypeBuilder<Rect>& type);

    static Rect MinMax(Vector2 min, Vector2 max) { return {min.x, min.y, max.x - min.x, max.y - min.y}; }

    Vector2 Min() const { return {x, y}; }
    Vector2 Max() const { return {x + width, y + height}; }
    Vector2 Size() const { return {width, height}; }
    Vector2 Center() const { return {x + width / 2, y + height / 2}; }

    /// The lower and left edges belong to it, the others do not.
    bool Contains(Vector2 p) const { return p.x >= x && p.x < x + width && p.y >= y && p.y < y + height; }
    /// With `allowInverted`, a negative size counts as the rectangle that it spans.
    bool Overlaps(Rect other, bool allowInverted = false) const;

    bool operator==(const Rect&) const = default;

    float x = 0, y = 0, width = 0, height = 0;
};

struct Ray {
    static void Describe(TypeBuilder<Ray>& type);

    Ray() = default;
    Ray(Vector3 from, Vector3 towards) : origin(from), direction(Normalized(towards)) {}

    Vector3 PointAt(float distance) const { return origin + direction * distance; }

    Vector3 origin;
    Vector3 direction = kForward;
};

/// A box along the axes.
struct Bounds {
    static void Describe(TypeBuilder<Bounds>& type);

    static Bounds MinMax(Vector3 min, Vector3 max) { return {(min + max) * 0.5f, (max - min) * 0.5f}; }
    static Bounds OfSize(Vector3 center, Vector3 size) { return {center, size * 0.5f}; }

    Vector3 Min() const { return center - extents; }
    Vector3 Max() const { return center + extents; }
    Vector3 Size() const { return extents * 2.f; }

    void Encapsulate(Vector3 point);
    void Encapsulate(const Bounds& other);
    bool Contains(Vector3 point) const { return SqrDistance(point) == 0; }
    bool Intersects(const Bounds& other) const;
    /// 0 inside.
    float SqrDistance(Vector3 point) const;
    /// The box around this one after an affine transformation.
    Bounds Transformed(const Matrix4& matrix) const;

    bool operator==(const Bounds&) const = default;

    Vector3 center;
    Vector3 extents;  ///< Half the size.
};

/// The points p with dot(normal, p) + distance = 0.
struct Plane {
    static Plane Through(Vector3 point, Vector3 normal);

    /// Positive on the side that the normal points to.
    float SignedDistance(Vector3 point) const { return glm::dot(normal, point) + distance; }
    /// How far along the ray it is hit, from either side.
    std::optional<float> Raycast(const Ray& ray) const;

    Vector3 normal = kUp;
    float distance = 0;
};

/// What a camera sees, as planes that face inwards: left, right, bottom, top, near, far.
struct Frustum {
    static Frustum Of(const Matrix4& worldToClip);

    bool Intersects(const Bounds& bounds) const;
    bool Intersects(Vector3 center, float radius) const;

    std::array<Plane, 6> planes;
};

}  // namespace noxa
