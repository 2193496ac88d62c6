#pragma once

#include <optional>
#include <vector>

#include "engine/gfx/cameras/culling_group.h"
#include "engine/scene/scene_object.h"

namespace noxa {

/// Tells the scripts' `ActorManager` when an actor enters or leaves the main camera's view or changes its distance
/// band, so that they can simplify it. They may add and remove actors from inside those calls.
class CullingGroupManager final : public Component {
public:
    static void Describe(TypeBuilder<CullingGroupManager>& type);
    static constexpr size_t MAX_SPHERE_COUNT = 32768;

    /// The first that was created, of those that still exist.
    static Ref<CullingGroupManager> Instance();
    static void EnableCulling();
    static void DisableCulling();

    /// Returns an id that is never used again; -1 without a root, for a radius of 0 or less, and when it is full. The
    /// sphere follows the root, and stays where it was once that is destroyed.
    int AddToCullingGroup(Ref<Transform> root, float radius);
    /// An unknown id is ignored.
    void RemoveSingleCulling(int id);
    /// Forgets all actors, and disables the culling.
    void StopCulling();
    void SetDistanceReferencePoint(Ref<Transform> point);

    /// The bounds of the bands; read on creation.
    std::vector<float> distances{5, 20, 22, 25, 50};

private:
    struct Actor {
        int id;
        Ref<Transform> root;
    };

    void OnCreate() override;
    void OnEnable() override { m_Group->enabled = true; }
    void OnDisable() override { m_Group->enabled = false; }
    void OnDestroy() override { m_Group.reset(); }
    void Update() override;
    void OnStateChanged(CullingChange change);

    std::vector<BoundingSphere> m_Spheres;
    std::vector<Actor> m_Actors;  // By slot.
    std::optional<CullingGroup> m_Group;
    int m_NextId = 0;
};

}  // namespace noxa
