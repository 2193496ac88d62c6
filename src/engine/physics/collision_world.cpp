/*
 * Keeps the enabled colliders in a Bullet tree of bounding boxes, and answers ray casts and finds
 * trigger overlaps with it. Changes are noted as they come; Cast and StepTriggers begin with
 * CatchUp, which asks the changed colliders for their shapes and updates their leaves. A cast
 * walks the tree and tests the exact shapes in the boxes it meets. Each physics step compares its
 * overlaps with those of the step before and sends messages for the difference.
 */
#include "engine/physics/collision_world.h"

#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>
#include <btBulletCollisionCommon.h>

#include "engine/scene/application.h"
#include "engine/scene/scene_object.h"

namespace noxa {
namespace {

btVector3 ToBullet(Vector3 v) {
    return {v.x, v.y, v.z};
}

Vector3 FromBullet(const btVector3& v) {
    return {v.x(), v.y(), v.z()};
}

btTransform ToBullet(Vector3 position, Quaternion rotation) {
    return btTransform({rotation.x, rotation.y, rotation.z, rotation.w}, ToBullet(position));
}

bool IsFinite(Vector3 v) {
    return std::isfinite(v.x + v.y + v.z);
}

/// The stretch of a ray that lies inside a box; empty, with `entry > exit`, if there is none.
struct Crossing {
    float entry, exit;
};

// Each axis gives a stretch between two planes, and the box is where all three overlap. From the
// origin along x, a box with x from 2 to 4 and y and z from -1 to 1 gives entry 2 and exit 4. The
// 0 keeps the entry from lying behind the ray's start.
Crossing Cross(Vector3 origin, Vector3 inverseDirection, Vector3 min, Vector3 max) {
    const Vector3 a = (min - origin) * inverseDirection, b = (max - origin) * inverseDirection;
    const Vector3 entries = glm::min(a, b), exits = glm::max(a, b);
    return {std::max(std::max(entries.x, entries.y), std::max(entries.z, 0.f)),
            std::min(std::min(exits.x, exits.y), exits.z)};
}

/// The triangles of a mesh collider in a tree of their own, in local space.
class TriangleTree {
public:
    // Bullet copies neither vertices nor indices: the array points into the triangles, and the
    // shape to the array, so the members must be declared in that order. There must be at least
    // one vertex, as the first is addressed.
    explicit TriangleTree(std::shared_ptr<const MeshShape::Triangles> source)
        : triangles(std::move(source)),
          m_Array(static_cast<int>(triangles->indices.size() / 3),
                  reinterpret_cast<int*>(const_cast<uint32_t*>(triangles->indices.data())), 3 * sizeof(uint32_t),
                  static_cast<int>(triangles->vertices.size()), const_cast<float*>(&triangles->vertices[0].x),
                  sizeof(Vector3)),
          // A quantised tree has only 21 bits for a triangle's number.
          m_Shape(&m_Array, triangles->indices.size() / 3 < (1 << 21)) {}

    btBvhTriangleMeshShape& Shape() { return m_Shape; }

    /// Looks only between two distances, since a shorter line is tested more exactly.
    std::optional<SurfaceHit> Raycast(const Ray& ray, Crossing range, const Matrix4& localToWorld, bool backfaces) {
        const Matrix4 toLocal = glm::inverse(localToWorld);
        const Vector3 from = TransformPoint(toLocal, ray.PointAt(range.entry));
        const Vector3 to = TransformPoint(toLocal, ray.PointAt(range.exit));
        // A scale of zero leaves the matrix without an inverse, which shows up here as points that
        // are not finite.
        if (!IsFinite(from) || !IsFinite(to) || from == to) return std::nullopt;

        const auto filter = backfaces ? NearestTriangle::kF_None : NearestTriangle::kF_FilterBackfaces;
        NearestTriangle nearest(ToBullet(from), ToBullet(to), filter);
        m_Shape.performRaycast(&nearest, nearest.m_from, nearest.m_to);
        if (nearest.triangle < 0) return std::nullopt;
        // The change of space keeps fractions along a line, so a range from 10 to 14 and a
        // fraction of 0.25 give a distance of 11. The transposed inverse keeps the normal at right
        // angles to the surface under uneven scale.
        return SurfaceHit{Lerp(range.entry, range.exit, nearest.m_hitFraction),
                          glm::normalize(TransformVector(glm::transpose(toLocal), nearest.normal)), nearest.triangle};
    }

    const std::shared_ptr<const MeshShape::Triangles> triangles;

private:
    struct NearestTriangle final : btTriangleRaycastCallback {
        using btTriangleRaycastCallback::btTriangleRaycastCallback;

        // Bullet reports only triangles nearer than the fraction last returned, so the one that is
        // noted last is the nearest.
        btScalar reportHit(const btVector3& hitNormal, btScalar fraction, int, int index) override {
            normal = FromBullet(hitNormal);
            triangle = index;
            return fraction;
        }

        Vector3 normal;
        int triangle = -1;
    };

    btTriangleIndexVertexArray m_Array;
    btBvhTriangleMeshShape m_Shape;
};

/// An enabled collider as the world last saw it.
struct Body {
    std::optional<SurfaceHit> Raycast(const Ray& ray, Crossing range, bool backfaces) {
        if (const auto* box = std::get_if<BoxShape>(&shape)) return box->Raycast(ray);
        if (const auto* capsule = std::get_if<CapsuleShape>(&shape)) return capsule->Raycast(ray);
        return Tree().Raycast(ray, range, std::get<MeshShape>(shape).localToWorld, backfaces);
    }

    /// Built for the first ray that comes near, which most scenery never meets.
    TriangleTree& Tree() {
        const auto& triangles = std::get<MeshShape>(shape).triangles;
        // A collider that only moves keeps its triangles, and with them this tree; a new copy
        // replaces it.
        if (!tree || tree->triangles != triangles) tree = std::make_unique<TriangleTree>(triangles);
        return *tree;
    }

    /// The shape as the contact test needs it, built when a trigger first comes near.
    btCollisionObject& Solid() {
        // Place drops the shape at every change, so one that is still there fits. Get at `solid`
        // only through here, since it holds a bare pointer to that shape.
        if (solidShape) return solid;
        if (const auto* box = std::get_if<BoxShape>(&shape)) {
            solidShape = std::make_unique<btBoxShape>(ToBullet(box->extents));
            solid.setWorldTransform(ToBullet(box->center, box->rotation));
        } else if (const auto* capsule = std::get_if<CapsuleShape>(&shape)) {
            // Bullet's capsule lies along y, and its height leaves out the round ends, so it is
            // the length of the middle line.
            solidShape = std::make_unique<btCapsuleShape>(capsule->radius, capsule->halfLine * 2);
            solid.setWorldTransform(ToBullet(capsule->center, FromToRotation(kUp, capsule->axis)));
        } else {
            const auto& mesh = std::get<MeshShape>(shape);
            solidShape = std::make_unique<btScaledBvhTriangleMeshShape>(&Tree().Shape(), ToBullet(mesh.scale));
            solid.setWorldTransform(ToBullet(Vector3(mesh.localToWorld[3]), mesh.rotation));
        }
        solid.setCollisionShape(solidShape.get());
        return solid;
    }

    Collider* collider = nullptr;
    ColliderShape shape;
    btDbvtNode* leaf = nullptr;  // Null while there is nothing to hit.
    bool changed = false;
    std::unique_ptr<TriangleTree> tree;
    // Declared after the tree so that it is destroyed first: for a mesh it refers to the tree's
    // shape.
    std::unique_ptr<btCollisionShape> solidShape;
    btCollisionObject solid;
};

Body& BodyOf(const btDbvtNode& leaf) {
    return *static_cast<Body*>(leaf.data);
}

bool SetsOff(const Body& visitor, const Body& trigger) {
    const SceneObject &a = visitor.collider->Owner(), &b = trigger.collider->Owner();
    return &a != &b && !(a.isStatic && b.isStatic) && !std::holds_alternative<MeshShape>(visitor.shape);
}

struct ContactFinder final : btCollisionWorld::ContactResultCallback {
    btScalar addSingleResult(btManifoldPoint& point, const btCollisionObjectWrapper*, int, int,
                             const btCollisionObjectWrapper*, int, int) override {
        // Points can also be reported across a gap, with a distance above zero. One that touches
        // is enough.
        touching |= point.getDistance() <= 0;
        return 0;
    }

    bool touching = false;
};

struct LeafCollector final : btDbvt::ICollide {
    using ICollide::Process;
    void Process(const btDbvtNode* leaf) override { bodies.push_back(&BodyOf(*leaf)); }

    std::vector<Body*> bodies;
};

btDefaultCollisionConstructionInfo SmallPools() {
    btDefaultCollisionConstructionInfo info;
    info.m_defaultMaxPersistentManifoldPoolSize = info.m_defaultMaxCollisionAlgorithmPoolSize = 16;
    return info;
}

void Tell(const std::pair<Ref<Collider>, Ref<Collider>>& overlap, std::string_view message) {
    for (const auto& [own, other] : {overlap, {overlap.second, overlap.first}}) {
        // The first receiver may have destroyed either.
        if (!own || !other || !own->IsActiveAndEnabled() || !other->IsActiveAndEnabled()) return;
        own->Owner().SendMessage(message, std::array{ToValue(other)});
    }
}

}  // namespace

struct CollisionWorld::State {
    struct Pending {
        const btDbvtNode* node;
        Crossing crossing;
    };

    // Brings a body in line with its collider. Without a shape, or with bounds that are not
    // finite, it loses its leaf but stays in `bodies`, so that a later change can bring it back.
    void Place(Body& body) {
        body.changed = false;
        body.solidShape.reset();
        if (body.collider->IsTrigger()) {
            triggers.insert(&body);
        } else {
            triggers.erase(&body);
        }

        const auto shape = body.collider->Shape();
        const Bounds bounds = shape ? std::visit([](auto& each) { return each.WorldBounds(); }, *shape) : Bounds{};
        if (!shape || !IsFinite(bounds.center + bounds.extents)) return Unplace(body);

        body.shape = *shape;
        // The margin gives flat ground a thickness for rays to cross.
        auto volume = btDbvtVolume::FromCE(ToBullet(bounds.center), ToBullet(bounds.extents + 0.01f));
        if (body.leaf) {
            boxes.update(body.leaf, volume);
        } else {
            body.leaf = boxes.insert(volume, &body);
            ++addedSinceBalance;
        }
    }

    void Unplace(Body& body) {
        if (body.leaf) boxes.remove(std::exchange(body.leaf, nullptr));
    }

    // The leaves and `triggers` point to these bodies, which relies on an unordered map not moving
    // its elements when it grows.
    std::unordered_map<const Collider*, Body> bodies;
    std::unordered_set<Body*> triggers;
    std::vector<const Collider*> changed;  // Only keys: a collider may have gone since.
    btDbvt boxes;
    int addedSinceBalance = 0;
    std::vector<Pending> pending;

    btDefaultCollisionConfiguration configuration{SmallPools()};
    btCollisionDispatcher dispatcher{&configuration};
    btDbvtBroadphase broadphase;
    btCollisionWorld contacts{&dispatcher, &broadphase, &configuration};
};

CollisionWorld::CollisionWorld()
    : m_State(std::make_unique<State>()),
      m_StepListener(Application::On(Phase::Physics).Connect([this] { StepTriggers(); })) {}

CollisionWorld::~CollisionWorld() {
    Application::On(Phase::Physics).Disconnect(m_StepListener);
}

void CollisionWorld::Add(Collider& collider) {
    m_State->bodies[&collider].collider = &collider;
    MarkChanged(collider);
}

void CollisionWorld::Remove(const Collider& collider) {
    const auto found = m_State->bodies.find(&collider);
    if (found == m_State->bodies.end()) return;
    // The leaf and the trigger set point to the body, so both must let go before it is erased.
    m_State->Unplace(found->second);
    m_State->triggers.erase(&found->second);
    m_State->bodies.erase(found);
    // With its pairs forgotten, the next step finds nothing that has ended and sends no exit
    // message.
    std::erase_if(m_Overlaps, [&](const Overlap& pair) { return pair.first == &collider || pair.second == &collider; });
}

void CollisionWorld::MarkChanged(const Collider& collider) {
    const auto found = m_State->bodies.find(&collider);
    // A disabled collider has no body and is passed over. The flag keeps one that moves many times
    // between two queries from being listed twice.
    if (found != m_State->bodies.end() && !std::exchange(found->second.changed, true)) {
        m_State->changed.push_back(&collider);
    }
}

void CollisionWorld::CatchUp() {
    State& state = *m_State;
    for (const Collider* collider : state.changed) {
        const auto found = state.bodies.find(collider);
        // A collider that is noted, removed and added again is listed twice. The first entry
        // places the body and clears the flag, so the second does nothing.
        if (found != state.bodies.end() && found->second.changed) state.Place(found->second);
    }
    state.changed.clear();

    // Scenery arrives in rows, which makes a tree that is grown leaf by leaf lopsided.
    if (state.addedSinceBalance > 16 + state.boxes.m_leaves / 4) {
        // With 100 leaves this takes 42 new ones, as 16 + 100 / 4 is 41. Leaves that only moved do
        // not count.
        state.boxes.optimizeTopDown(4);
        state.addedSinceBalance = 0;
    }
}

void CollisionWorld::Cast(const Ray& ray, float maxDistance, LayerMask layers, const HitVisitor& visit) {
    CatchUp();
    if (!m_State->boxes.m_root || !IsFinite(ray.origin + ray.direction) || ray.direction == Vector3(0)) return;

    // A zero component gives infinity, and infinity times zero, for a box plane level with the
    // origin, would be NaN. The clamp turns that product into zero.
    const Vector3 inverse = glm::clamp(1.f / ray.direction, -1e20f, 1e20f);
    const auto meet = [&](const btDbvtNode* node) {
        return State::Pending{
            node, Cross(ray.origin, inverse, FromBullet(node->volume.Mins()), FromBullet(node->volume.Maxs()))};
    };
    auto& pending = m_State->pending;
    const auto push = [&](const State::Pending& next) {
        if (next.crossing.entry <= next.crossing.exit) pending.push_back(next);
    };

    // Nearer boxes go first, so that a hit rules out all that lies behind it.
    float reach = maxDistance;
    pending.clear();
    push(meet(m_State->boxes.m_root));
    while (!pending.empty()) {
        const auto [node, crossing] = pending.back();
        pending.pop_back();
        if (!(crossing.entry <= reach)) continue;

        if (node->isinternal()) {
            auto first = meet(node->childs[0]), second = meet(node->childs[1]);
            if (second.crossing.entry < first.crossing.entry) std::swap(first, second);
            // The last one pushed is popped first, so the nearer child goes on top. With children
            // entered at 3 and 7, a hit at 5 can bring the reach down to 5, and the second is then
            // skipped.
            push(second);
            push(first);
        } else if (Body& body = BodyOf(*node); layers.Contains(body.collider->Owner().Layer())) {
            const auto hit = body.Raycast(ray, crossing, hitBackfaces);
            if (!hit || hit->distance > reach) continue;
            reach = visit({body.collider, ray.PointAt(hit->distance), hit->normal, hit->distance, hit->triangle});
        }
    }
}

std::set<CollisionWorld::Overlap> CollisionWorld::FindOverlaps() {
    std::set<Overlap> overlaps;
    LeafCollector nearby;
    for (Body* trigger : m_State->triggers) {
        if (!trigger->leaf) continue;
        nearby.bodies.clear();
        m_State->boxes.collideTV(m_State->boxes.m_root, trigger->leaf->volume, nearby);
        for (Body* visitor : nearby.bodies) {
            if (!SetsOff(*visitor, *trigger)) continue;
            ContactFinder finder;
            m_State->contacts.contactPairTest(&trigger->Solid(), &visitor->Solid(), finder);
            const Ref<Collider> a = trigger->collider, b = visitor->collider;
            // Two triggers find each other, once from either side. Putting the larger Id first
            // makes both the same pair, which the set holds once.
            if (finder.touching) overlaps.insert(a.Id() > b.Id() ? Overlap{a, b} : Overlap{b, a});
        }
    }
    return overlaps;
}

void CollisionWorld::StepTriggers() {
    CatchUp();
    // When the last trigger has stopped being one, its old pairs must still end, so both have to
    // be empty.
    if (m_State->triggers.empty() && m_Overlaps.empty()) return;

    std::set<Overlap> overlaps = FindOverlaps();
    std::vector<Overlap> ended, begun;
    std::ranges::set_difference(m_Overlaps, overlaps, std::back_inserter(ended), std::less{});
    std::ranges::set_difference(overlaps, m_Overlaps, std::back_inserter(begun), std::less{});
    // Stored before any message goes out, since a receiver may disable a collider, and Remove then
    // edits this set. The loops below run over their own lists.
    m_Overlaps = std::move(overlaps);

    for (const Overlap& overlap : ended) Tell(overlap, "OnTriggerExit");
    for (const Overlap& overlap : begun) Tell(overlap, "OnTriggerEnter");
}

}  // namespace noxa
