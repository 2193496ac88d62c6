#pragma once

#include <functional>
#include <memory>
#include <set>

#include "engine/core/service.h"
#include "engine/core/signal.h"
#include "engine/physics/physics.h"

namespace noxa {

/// The service behind `Physics` and the triggers: the enabled colliders in a tree of boxes. Changes are only noted,
/// and caught up with by the next query, so moving a collider that nobody asks about costs next to nothing.
class CollisionWorld {
public:
    /// Takes a hit, and returns how far along the ray further hits are still of interest.
    using HitVisitor = std::function<float(const RaycastHit&)>;

    CollisionWorld();
    ~CollisionWorld();

    void Add(Collider& collider);
    void Remove(const Collider& collider);
    void MarkChanged(const Collider& collider);

    /// Visits the hits, the nearer ones tending to come first. The visitor must leave the scene alone.
    void Cast(const Ray& ray, float maxDistance, LayerMask layers, const HitVisitor& visit);

    bool hitBackfaces = false;

private:
    struct State;
    /// The older collider comes first.
    using Overlap = std::pair<Ref<Collider>, Ref<Collider>>;

    void CatchUp();
    std::set<Overlap> FindOverlaps();
    void StepTriggers();

    std::unique_ptr<State> m_State;
    std::set<Overlap> m_Overlaps;
    ListenerId m_StepListener;
};

}  // namespace noxa
