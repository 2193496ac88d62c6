#pragma once

#include "engine/nav/nav_mesh.h"
#include "engine/scene/scene_object.h"

namespace noxa {

/// Walks an actor along a navigation path, corner to corner at an even speed, and stops within a frame's step of the
/// last corner. It asks for the path from its local position, so its parent should stand at the origin.
class LiteNavMeshAngent final : public Component {
public:
    static void Describe(TypeBuilder<LiteNavMeshAngent>& type);

    Vector3 TargetPoint() const { return m_TargetPoint; }
    /// Stops if the point is within `stoppingDistance`, or if there is no path. A path ends at its 64th corner.
    void SetTargetPoint(Vector3 point);
    void ResetPath() { m_Moving = false; }
    bool IsMoving() const { return m_Moving; }

    bool debug = false;  ///< Logs each target point.
    int areaMask = 1;
    float speed = 1;
    float stoppingDistance = 0.1f;

    /// Held for the scripts, which treat it like a `NavMeshAgent`.
    float acceleration = 1;
    float angularSpeed = 1;
    float radius = 1;
    bool isOnNavMesh = true;
    bool isOnOffMeshLink = true;
    OffMeshLinkData currentOffMeshLinkData;

private:
    void Update() override;
    void BeginLeg(size_t firstCorner);

    Vector3 m_TargetPoint;
    NavMeshPath m_Path;
    bool m_Moving = false;
    size_t m_Leg = 0;
    Vector3 m_Direction;
    Quaternion m_Heading;  // Along `m_Direction`.
    float m_LegLength = 0;
    float m_Walked = 0;
};

}  // namespace noxa
