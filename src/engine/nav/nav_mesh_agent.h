#pragma once

#include "engine/nav/nav_mesh.h"
#include "engine/scene/component.h"

namespace noxa {

/// Walks its object along a path over the navigation mesh, keeping it on the ground and facing the way it goes.
/// It looks for a new path when the mesh or its links change, and when something else has moved the object.
class NavMeshAgent final : public Component {
public:
    struct PathSample {
        NavMeshHit hit;         ///< Its distance is measured along the path.
        bool pathEnds = false;  ///< The path ends, or enters an area outside the mask, within the distance.
    };

    static void Describe(TypeBuilder<NavMeshAgent>& type);

    /// Answers whether a path was found; if not, the agent stands.
    bool SetDestination(Vector3 destination);
    /// Where the path ends; the agent's own position without one.
    Vector3 Destination() const;
    void ResetPath();
    /// Puts the agent on the mesh near a position, without a path. Answers false, and stays, if there is no mesh.
    bool Warp(Vector3 position);

    bool HasPath() const { return m_Next < m_Path.waypoints.size(); }
    const NavMeshPath& Path() const { return m_Path; }
    float RemainingDistance() const;
    Vector3 Velocity() const { return m_Velocity; }
    bool IsOnNavMesh() const;
    bool IsOnOffMeshLink() const { return HasPath() && m_Path.waypoints[m_Next - 1].startsLink; }
    OffMeshLinkData CurrentOffMeshLinkData() const;

    /// Looks ahead along the path, over the areas of a mask.
    PathSample SamplePathPosition(int mask, float maxDistance) const;

    float speed = 3.5f;
    float acceleration = 8;
    float angularSpeed = 360;  ///< Degrees a second.
    float stoppingDistance = 0;
    int areaMask = NavMesh::kAllAreas;
    bool updateRotation = true;
    bool isStopped = false;  ///< Holds the agent, and keeps its path.

private:
    void OnDisable() override { ResetPath(); }
    void Update() override;
    bool FindPath();
    void Advance(float distance);
    void Face(Vector3 direction);
    std::optional<NavMeshHit> GroundAt(Vector3 position) const;

    NavMeshPath m_Path;
    size_t m_Next = 1;  // The waypoint ahead.
    Vector3 m_Goal;
    Vector3 m_OnPath;    // On the straight line between two waypoints, which a hill may rise above.
    Vector3 m_PlacedAt;  // Where the agent last left its object.
    Vector3 m_Velocity;
    float m_Pace = 0;
    uint64_t m_PathRevision = 0;
};

}  // namespace noxa
