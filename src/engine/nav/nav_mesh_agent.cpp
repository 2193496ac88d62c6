#include "engine/nav/nav_mesh_agent.h"

#include "engine/core/time.h"
#include "engine/nav/nav_world.h"
#include "engine/scene/scene_object.h"

namespace noxa {

void NavMeshAgent::Describe(TypeBuilder<NavMeshAgent>& type) {
    const auto sample = [](const NavMeshAgent& agent, int mask, float maxDistance) {
        const auto [hit, pathEnds] = agent.SamplePathPosition(mask, maxDistance);
        return std::tuple(pathEnds, hit);
    };
    type.Field("speed", &NavMeshAgent::speed, Stored | Scripted)
        .Field("acceleration", &NavMeshAgent::acceleration, Stored | Scripted)
        .Field("angularSpeed", &NavMeshAgent::angularSpeed, Stored | Scripted)
        .Field("stoppingDistance", &NavMeshAgent::stoppingDistance, Stored | Scripted)
        .Field("areaMask", &NavMeshAgent::areaMask, Stored | Scripted)
        .Field("updateRotation", &NavMeshAgent::updateRotation, Stored | Scripted)
        .Field("isStopped", &NavMeshAgent::isStopped, Scripted)
        .Property("destination", &NavMeshAgent::Destination, &NavMeshAgent::SetDestination, Scripted)
        .Property("hasPath", &NavMeshAgent::HasPath, Scripted)
        .Property("path", &NavMeshAgent::Path, Scripted)
        .Property("remainingDistance", &NavMeshAgent::RemainingDistance, Scripted)
        .Property("velocity", &NavMeshAgent::Velocity, Scripted)
        .Property("isOnNavMesh", &NavMeshAgent::IsOnNavMesh, Scripted)
        .Property("isOnOffMeshLink", &NavMeshAgent::IsOnOffMeshLink, Scripted)
        .Property("currentOffMeshLinkData", &NavMeshAgent::CurrentOffMeshLinkData, Scripted)
        .Method("SetDestination", &NavMeshAgent::SetDestination, Scripted)
        .Method("ResetPath", &NavMeshAgent::ResetPath, Scripted)
        .Method("Warp", &NavMeshAgent::Warp, Scripted)
        .Method("SamplePathPosition", sample, Scripted);
}

bool NavMeshAgent::SetDestination(Vector3 destination) {
    m_Goal = destination;
    if (!IsOnOffMeshLink()) return FindPath();
    // There is no ground to start from in mid-air: the new path is found on the far side.
    m_PathRevision = 0;
    NavMeshPath onward;
    return NavMesh::CalculatePath(m_Path.waypoints[m_Next].position, m_Goal, areaMask, onward);
}

Vector3 NavMeshAgent::Destination() const {
    return HasPath() ? m_Path.waypoints.back().position : GetTransform().Position();
}

void NavMeshAgent::ResetPath() {
    m_Path.Clear();
    m_Velocity = {};
    m_Pace = 0;
}

bool NavMeshAgent::Warp(Vector3 position) {
    const auto ground = GroundAt(position);
    if (!ground) return false;
    ResetPath();
    GetTransform().SetPosition(ground->position);
    return true;
}

float NavMeshAgent::RemainingDistance() const {
    return HasPath() ? SamplePathPosition(NavMesh::kAllAreas, kInfinity).hit.distance : 0;
}

bool NavMeshAgent::IsOnNavMesh() const {
    return IsActiveAndEnabled() && (IsOnOffMeshLink() || GroundAt(GetTransform().Position()));
}

OffMeshLinkData NavMeshAgent::CurrentOffMeshLinkData() const {
    if (!IsOnOffMeshLink()) return {};
    const auto& start = m_Path.waypoints[m_Next - 1];
    return {true, start.position, m_Path.waypoints[m_Next].position, start.area};
}

NavMeshAgent::PathSample NavMeshAgent::SamplePathPosition(int mask, float maxDistance) const {
    if (!HasPath()) {
        const Vector3 position = GetTransform().Position();
        return {{position, 0, GroundAt(position).value_or(NavMeshHit{}).mask}, true};
    }

    NavMeshHit hit{m_OnPath, 0, 1 << m_Path.waypoints[m_Next - 1].area};
    for (size_t next = m_Next; next < m_Path.waypoints.size(); ++next) {
        const int areaBit = 1 << m_Path.waypoints[next - 1].area;
        if ((mask & areaBit) == 0) break;
        const Vector3 target = m_Path.waypoints[next].position;
        const float length = glm::distance(hit.position, target);
        if (hit.distance + length > maxDistance) {
            return {{MoveTowards(hit.position, target, maxDistance - hit.distance), maxDistance, areaBit}, false};
        }
        hit = {target, hit.distance + length, areaBit};
    }
    return {hit, true};
}

bool NavMeshAgent::FindPath() {
    m_PlacedAt = GetTransform().Position();
    m_PathRevision = Service<NavWorld>().Revision();
    m_Next = 1;
    const bool found = IsActiveAndEnabled() && NavMesh::CalculatePath(m_PlacedAt, m_Goal, areaMask, m_Path);
    if (found && HasPath()) {
        m_OnPath = m_Path.waypoints[0].position;
    } else {
        ResetPath();
    }
    return found;
}

void NavMeshAgent::Update() {
    if (!HasPath() || Time::Delta() <= 0) return;
    const bool outdated = m_PathRevision != Service<NavWorld>().Revision() && !IsOnOffMeshLink();
    if (outdated || GetTransform().Position() != m_PlacedAt) FindPath();
    if (!HasPath()) return;

    const float remaining = RemainingDistance() - stoppingDistance;
    m_Pace = isStopped ? 0 : MoveTowards(m_Pace, std::max(speed, 0.f), std::abs(acceleration) * Time::Delta());
    const float step = m_Pace * Time::Delta();
    const Vector3 before = m_PlacedAt;
    Advance(std::min(step, remaining));
    m_Velocity = (m_PlacedAt - before) / Time::Delta();
    if (updateRotation) Face(m_Velocity);
    if (step >= remaining) ResetPath();
}

void NavMeshAgent::Advance(float distance) {
    if (!(distance > 0)) return;
    float height = m_PlacedAt.y;
    for (;; ++m_Next) {
        const Vector3 target = m_Path.waypoints[m_Next].position;
        const float length = glm::distance(m_OnPath, target);
        m_OnPath = MoveTowards(m_OnPath, target, distance);
        if (distance < length || m_Next + 1 == m_Path.waypoints.size()) break;
        distance -= length;
        height = target.y;
    }

    Vector3 position = m_OnPath;
    if (!IsOnOffMeshLink()) {
        if (const auto ground = GroundAt({position.x, height, position.z})) position.y = ground->position.y;
    }
    GetTransform().SetPosition(position);
    m_PlacedAt = GetTransform().Position();
}

void NavMeshAgent::Face(Vector3 direction) {
    direction.y = 0;
    if (SqrLength(direction) < 1e-6f) return;
    Transform& transform = GetTransform();
    transform.SetRotation(RotateTowards(transform.Rotation(), LookRotation(direction), angularSpeed * Time::Delta()));
}

std::optional<NavMeshHit> NavMeshAgent::GroundAt(Vector3 position) const {
    const auto found = Service<NavWorld>().Nearest(position, NavMesh::kReach, areaMask);
    return found ? std::optional(found->hit) : std::nullopt;
}

}  // namespace noxa
