/*
 * Works out the world bounds of boxes and capsules and where a ray first enters them. Rays are
 * moved into the shape's own frame or made relative to its centre, and distances count in lengths
 * of the ray's direction. A ray that starts inside a shape gets no hit from it. A sphere is a
 * capsule whose line has no length.
 */
#include "engine/physics/shapes.h"

namespace noxa {
namespace {

/// The first `t` at which `start + step * t` comes within `radius` of the origin, if it does so from outside.
std::optional<float> EnterRadius(Vector3 start, Vector3 step, float radius) {
    const float speed = SqrLength(step);
    if (speed < 1e-12f) return std::nullopt;
    // Going by the closest approach keeps the precision that the textbook formula loses for a distant start.
    const float closest = -glm::dot(start, step) / speed;
    const float depth = radius * radius - SqrLength(start + step * closest);
    if (depth < 0) return std::nullopt;
    // From (-5, 0, 0) with step (2, 0, 0) and radius 2, the closest approach is at 2.5 and the
    // depth is 4, so the entry is 2.5 - 1 = 1.5.
    const float entry = closest - std::sqrt(depth / speed);
    return entry >= 0 ? std::optional(entry) : std::nullopt;
}

}  // namespace

Bounds BoxShape::WorldBounds() const {
    return Bounds{{}, extents}.Transformed(Trs(center, rotation, Vector3(1)));
}

std::optional<SurfaceHit> BoxShape::Raycast(const Ray& ray) const {
    const Quaternion toLocal = glm::conjugate(rotation);
    const Vector3 start = toLocal * (ray.origin - center);
    const Vector3 step = toLocal * ray.direction;

    float entry = -kInfinity, exit = kInfinity;
    Vector3 normal;
    for (int axis = 0; axis < 3; ++axis) {
        if (std::abs(step[axis]) < 1e-12f) {
            if (std::abs(start[axis]) > extents[axis]) return std::nullopt;
            continue;
        }
        // The ray enters by the face that looks against its step. With half extent 1, start -3 and
        // step 1, it enters at 2 and leaves at 4.
        const float side = step[axis] > 0 ? -1 : 1;
        exit = std::min(exit, (-side * extents[axis] - start[axis]) / step[axis]);
        if (const float face = (side * extents[axis] - start[axis]) / step[axis]; face > entry) {
            entry = face;
            normal = {};
            normal[axis] = side;
        }
    }
    // A negative entry means that the ray starts inside the box or has it behind.
    if (entry < 0 || entry > exit) return std::nullopt;
    return SurfaceHit{entry, rotation * normal};
}

Bounds CapsuleShape::WorldBounds() const {
    return {center, glm::abs(axis) * halfLine + radius};
}

std::optional<SurfaceHit> CapsuleShape::Raycast(const Ray& ray) const {
    const auto across = [this](Vector3 v) { return v - axis * glm::dot(v, axis); };
    const auto fromLine = [this](Vector3 p) { return p - axis * Clamp(glm::dot(p, axis), -halfLine, halfLine); };
    const Vector3 start = ray.origin - center;
    if (SqrLength(fromLine(start)) < radius * radius) return std::nullopt;

    float distance = kInfinity;
    if (const auto wall = EnterRadius(across(start), across(ray.direction), radius)) {
        // The wall is tested as if it had no ends, so a hit beyond them does not count; there the
        // spheres at both ends decide. They also catch a ray along the axis, which never meets the
        // wall.
        if (std::abs(glm::dot(start + ray.direction * *wall, axis)) <= halfLine) distance = *wall;
    }
    for (const float end : {-halfLine, halfLine}) {
        distance = std::min(distance, EnterRadius(start - axis * end, ray.direction, radius).value_or(kInfinity));
    }
    if (distance == kInfinity) return std::nullopt;
    return SurfaceHit{distance, Normalized(fromLine(start + ray.direction * distance))};
}

}  // namespace noxa
