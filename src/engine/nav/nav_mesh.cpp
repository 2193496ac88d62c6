#include "engine/nav/nav_mesh.h"

#include "engine/nav/nav_world.h"
#include "engine/reflect/type_builder.h"

namespace noxa {
namespace {

void AddTriangles(const BakedNavMesh::Polygon& polygon, NavMeshTriangulation& result) {
    const auto base = static_cast<uint32_t>(result.vertices.size());
    const auto& vertices = polygon.detailVertices;
    result.vertices.insert(result.vertices.end(), vertices.begin(), vertices.end());
    for (auto [a, b, c, outline] : polygon.detailTriangles) {
        if (glm::cross(vertices[b] - vertices[a], vertices[c] - vertices[a]).y < 0) std::swap(b, c);
        result.indices.insert(result.indices.end(), {base + a, base + b, base + c});
        result.areas.push_back(polygon.area);
    }
}

}  // namespace

void NavMeshHit::Describe(TypeBuilder<NavMeshHit>& type) {
    type.ByValue()
        .Field("position", &NavMeshHit::position, Scripted)
        .Field("distance", &NavMeshHit::distance, Scripted)
        .Field("mask", &NavMeshHit::mask, Scripted);
}

void OffMeshLinkData::Describe(TypeBuilder<OffMeshLinkData>& type) {
    type.Field("valid", &OffMeshLinkData::valid, Scripted | ReadOnly)
        .Field("startPos", &OffMeshLinkData::startPos, Scripted | ReadOnly)
        .Field("endPos", &OffMeshLinkData::endPos, Scripted | ReadOnly)
        .Field("area", &OffMeshLinkData::area, Scripted | ReadOnly);
}

void Describe(TypeBuilder<NavMeshPathStatus>& type) {
    using enum NavMeshPathStatus;
    type.Constant("PathComplete", PathComplete)
        .Constant("PathPartial", PathPartial)
        .Constant("PathInvalid", PathInvalid);
}

void NavMeshPath::Describe(TypeBuilder<NavMeshPath>& type) {
    type.Constructor<>()
        .Property("corners", &NavMeshPath::Corners, Scripted)
        .Field("status", &NavMeshPath::status, Scripted | ReadOnly)
        .Method("Clear", &NavMeshPath::Clear, Scripted);
}

std::vector<Vector3> NavMeshPath::Corners() const {
    std::vector<Vector3> corners;
    for (const Waypoint& waypoint : waypoints) corners.push_back(waypoint.position);
    return corners;
}

void NavMeshPath::Clear() {
    waypoints.clear();
    status = NavMeshPathStatus::PathInvalid;
}

void NavMeshTriangulation::Describe(TypeBuilder<NavMeshTriangulation>& type) {
    type.Field("vertices", &NavMeshTriangulation::vertices, Scripted)
        .Field("indices", &NavMeshTriangulation::indices, Scripted)
        .Field("areas", &NavMeshTriangulation::areas, Scripted);
}

void NavMesh::Describe(TypeBuilder<NavMesh>& type) {
    type.Constant("AllAreas", kAllAreas)
        .Static("CalculatePath", &CalculatePath, Scripted)
        .Static("CalculateTriangulation", &CalculateTriangulation, Scripted);
    type.Static("SamplePosition", &SamplePosition, Scripted).Defaults(kAllAreas);
}

bool NavMesh::CalculatePath(Vector3 from, Vector3 to, int areaMask, NavMeshPath& path) {
    path.Clear();
    if (const auto start = Service<NavWorld>().Nearest(from, kReach, areaMask)) {
        start->graph->FindPath(start->spot, to, kReach, areaMask, path);
    }
    return path.status != NavMeshPathStatus::PathInvalid;
}

std::optional<NavMeshHit> NavMesh::SamplePosition(Vector3 position, float maxDistance, int areaMask) {
    if (!(maxDistance >= 0)) return std::nullopt;
    const auto nearest = Service<NavWorld>().Nearest(position, Vector3(std::min(maxDistance, 1e5f)), areaMask);
    if (!nearest || nearest->hit.distance > maxDistance) return std::nullopt;
    return nearest->hit;
}

NavMeshTriangulation NavMesh::CalculateTriangulation() {
    NavMeshTriangulation result;
    for (const NavWorld::Surface& surface : Service<NavWorld>().Surfaces()) {
        for (const auto& polygon : surface.mesh->polygons) AddTriangles(polygon, result);
    }
    return result;
}

}  // namespace noxa
