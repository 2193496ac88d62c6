/*
 * Plans a path once per target and then walks it by distance, frame by frame. SetTargetPoint
 * fetches the corners and begins the first leg; BeginLeg works out that leg's length, direction
 * and heading, which Update reuses until the leg is walked and the next one begins. m_Moving gates
 * the walk, and the leg fields count only while it is true.
 */
#include "world/actors/lite_nav_mesh_agent.h"

#include "engine/core/time.h"
#include "world/actors/level_heading.h"

namespace noxa {
namespace {

constexpr size_t kMaxCorners = 64;

}  // namespace

void LiteNavMeshAngent::Describe(TypeBuilder<LiteNavMeshAngent>& type) {
    using Self = LiteNavMeshAngent;
    type.Field("debug", &Self::debug, Stored | Scripted)
        .Field("areaMask", &Self::areaMask, Stored | Scripted)
        .Field("speed", &Self::speed, Stored | Scripted)
        .Field("stoppingDistance", &Self::stoppingDistance, Stored | Scripted)
        .Field("acceleration", &Self::acceleration, Scripted)
        .Field("angularSpeed", &Self::angularSpeed, Scripted)
        .Field("radius", &Self::radius, Scripted)
        .Field("isOnNavMesh", &Self::isOnNavMesh, Scripted)
        .Field("isOnOffMeshLink", &Self::isOnOffMeshLink, Scripted)
        .Field("currentOffMeshLinkData", &Self::currentOffMeshLinkData, Scripted)
        .Property("moving", &Self::IsMoving, Scripted)
        .Property("targetPoint", &Self::TargetPoint, &Self::SetTargetPoint, Scripted)
        .Method("SetTargetPoint", &Self::SetTargetPoint, Scripted)
        .Method("ResetPath", &Self::ResetPath, Scripted)
        .Method("AppendPath", [](Self&, Vector3, Vector3) {}, Scripted);
}

void LiteNavMeshAngent::SetTargetPoint(Vector3 point) {
    if (debug) Log::Error(ToValue(point).ToString());
    m_TargetPoint = point;
    const Vector3 from = GetTransform().LocalPosition();
    // Read from left to right, the near check spares the path query, and the last check makes sure
    // of the two corners that BeginLeg(0) reads.
    m_Moving = SqrLength(point - from) >= stoppingDistance * stoppingDistance &&
               NavMesh::CalculatePath(from, point, areaMask, m_Path) && m_Path.waypoints.size() >= 2;
    if (!m_Moving) return;
    if (m_Path.waypoints.size() > kMaxCorners) m_Path.waypoints.resize(kMaxCorners);
    m_Walked = 0;
    BeginLeg(0);
}

void LiteNavMeshAngent::Update() {
    if (!m_Moving) return;
    m_Walked += Time::Delta() * speed;
    if (m_Walked >= m_LegLength) {
        // With three corners the legs are 0 and 1, so at leg 1 the test 1 + 2 >= 3 ends the walk,
        // before the position is touched.
        if (m_Leg + 2 >= m_Path.waypoints.size()) return ResetPath();
        // The overshoot carries over: 2.3 walked on a leg of 2 starts the next one at 0.3, which
        // keeps the speed even.
        m_Walked -= m_LegLength;
        BeginLeg(m_Leg + 1);
    }
    Transform& transform = GetTransform();
    transform.SetPosition(m_Path.waypoints[m_Leg].position + m_Direction * m_Walked);
    transform.SetRotation(m_Heading);
}

void LiteNavMeshAngent::BeginLeg(size_t firstCorner) {
    const Vector3 leg = m_Path.waypoints[firstCorner + 1].position - m_Path.waypoints[firstCorner].position;
    m_Leg = firstCorner;
    m_LegLength = glm::length(leg);
    m_Direction = Normalized(leg);
    m_Heading = LevelHeading(m_Direction);
}

}  // namespace noxa
