#pragma once

#include <optional>
#include <span>
#include <vector>

#include "engine/physics/collider.h"
#include "engine/scene/layers.h"

namespace noxa {

struct RaycastHit {
    static void Describe(TypeBuilder<RaycastHit>& type);

    /// That of the collider; null if there is none any more.
    Transform* GetTransform() const;

    Ref<Collider> collider;
    Vector3 point;
    Vector3 normal;
    float distance = 0;
    int triangleIndex = -1;  ///< Of a mesh collider.
};

/// Casts rays against the enabled colliders, triggers included, as they stand at that moment.
///
/// A collider is hit at most once, where the ray first meets it, and not at all by a ray that starts inside it.
class Physics {
public:
    static void Describe(TypeBuilder<Physics>& type);

    static constexpr LayerMask kDefaultLayers = ~LayerMask::OfLayer(Layers::kIgnoreRaycast).value;

    /// The nearest hit.
    static std::optional<RaycastHit> Raycast(const Ray& ray, float maxDistance = kInfinity,
                                             LayerMask layers = kDefaultLayers);
    /// Every hit, nearest first.
    static std::vector<RaycastHit> RaycastAll(const Ray& ray, float maxDistance = kInfinity,
                                              LayerMask layers = kDefaultLayers);
    /// The nearest hits that fit the buffer, without allocating. Returns how many it wrote.
    static int RaycastInto(const Ray& ray, std::span<RaycastHit> buffer, float maxDistance = kInfinity,
                           LayerMask layers = kDefaultLayers);

    /// Whether rays hit the back of a mesh collider's triangles. Off at first.
    static bool QueriesHitBackfaces();
    static void SetQueriesHitBackfaces(bool hit);
};

}  // namespace noxa
