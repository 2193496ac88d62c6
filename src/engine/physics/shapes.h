#pragma once

#include <memory>
#include <optional>
#include <variant>
#include <vector>

#include "engine/math/geometry.h"

namespace noxa {

// What colliders are in world space.

/// Where a ray meets a surface.
struct SurfaceHit {
    float distance = 0;
    Vector3 normal;
    int triangle = -1;
};

struct BoxShape {
    Bounds WorldBounds() const;
    /// None for a ray that starts inside.
    std::optional<SurfaceHit> Raycast(const Ray& ray) const;

    Vector3 center;
    Quaternion rotation;
    Vector3 extents;
};

/// The points within `radius` of a line; a sphere if the line has no length.
struct CapsuleShape {
    Bounds WorldBounds() const;
    /// None for a ray that starts inside.
    std::optional<SurfaceHit> Raycast(const Ray& ray) const;

    Vector3 center;
    Vector3 axis = kUp;
    float halfLine = 0;
    float radius = 0;
};

/// A surface without an inside. A triangle's front is the side from which its corners run clockwise.
struct MeshShape {
    struct Triangles {
        std::vector<Vector3> vertices;
        std::vector<uint32_t> indices;
        Bounds bounds;
    };

    Bounds WorldBounds() const { return triangles->bounds.Transformed(localToWorld); }

    std::shared_ptr<const Triangles> triangles;
    Matrix4 localToWorld;
    Quaternion rotation;
    Vector3 scale;
};

using ColliderShape = std::variant<BoxShape, CapsuleShape, MeshShape>;

}  // namespace noxa
