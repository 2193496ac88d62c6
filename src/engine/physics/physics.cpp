/*
 * Offers ray casts to the engine and its scripts, on top of CollisionWorld::Cast. The queries
 * differ in what their visitor returns as the distance still of interest: collecting all hits
 * leaves it at the maximum, while keeping the nearest lowers it once the buffer is full. A single
 * cast is the latter with a buffer of one.
 */
#include "engine/physics/physics.h"

#include "engine/physics/collision_world.h"
#include "engine/scene/scene_object.h"

namespace noxa {

void RaycastHit::Describe(TypeBuilder<RaycastHit>& type) {
    type.Constructor<>()
        .Field("collider", &RaycastHit::collider, Scripted | ReadOnly)
        .Property("transform", &RaycastHit::GetTransform, Scripted)
        .Field("point", &RaycastHit::point, Scripted)
        .Field("normal", &RaycastHit::normal, Scripted)
        .Field("distance", &RaycastHit::distance, Scripted)
        .Field("triangleIndex", &RaycastHit::triangleIndex, Scripted | ReadOnly);
}

Transform* RaycastHit::GetTransform() const {
    return collider ? &collider->GetTransform() : nullptr;
}

void Physics::Describe(TypeBuilder<Physics>& type) {
    type.StaticProperty("queriesHitBackfaces", &QueriesHitBackfaces, &SetQueriesHitBackfaces, Scripted);
    type.Static("Raycast", &Raycast, Scripted).Defaults(kInfinity, kDefaultLayers);
    type.Static("RaycastAll", &RaycastAll, Scripted).Defaults(kInfinity, kDefaultLayers);
}

std::optional<RaycastHit> Physics::Raycast(const Ray& ray, float maxDistance, LayerMask layers) {
    RaycastHit hit;
    if (RaycastInto(ray, {&hit, 1}, maxDistance, layers) == 0) return std::nullopt;
    return hit;
}

std::vector<RaycastHit> Physics::RaycastAll(const Ray& ray, float maxDistance, LayerMask layers) {
    std::vector<RaycastHit> hits;
    Service<CollisionWorld>().Cast(ray, maxDistance, layers, [&](const RaycastHit& hit) {
        hits.push_back(hit);
        return maxDistance;
    });
    // Hits come only roughly in order, so they are sorted at the end.
    std::ranges::stable_sort(hits, {}, &RaycastHit::distance);
    return hits;
}

int Physics::RaycastInto(const Ray& ray, std::span<RaycastHit> buffer, float maxDistance, LayerMask layers) {
    if (buffer.empty()) return 0;
    size_t count = 0;
    const auto keepNearest = [&](const RaycastHit& hit) {
        count = std::min(count + 1, buffer.size());
        size_t place = count - 1;
        // Shifts farther hits back to make room. With two places, hits at 5, 3 and 4 leave 5, then
        // 3 and 5, then 3 and 4. Once full, the last is overwritten, which is right because Cast
        // passes on no hit beyond the distance returned.
        for (; place > 0 && buffer[place - 1].distance > hit.distance; --place) buffer[place] = buffer[place - 1];
        buffer[place] = hit;
        return count == buffer.size() ? buffer.back().distance : maxDistance;
    };
    // A reference fits inside the std::function, so no memory is allocated for the visitor.
    Service<CollisionWorld>().Cast(ray, maxDistance, layers, std::cref(keepNearest));
    return static_cast<int>(count);
}

bool Physics::QueriesHitBackfaces() {
    return Service<CollisionWorld>().hitBackfaces;
}

void Physics::SetQueriesHitBackfaces(bool hit) {
    Service<CollisionWorld>().hitBackfaces = hit;
}

}  // namespace noxa
