#include "engine/nav/nav_graph.h"

#include <recastnavigation/DetourCommon.h>
#include <recastnavigation/DetourNavMeshBuilder.h>
#include <recastnavigation/DetourNavMeshQuery.h>

#include "engine/core/error.h"

namespace noxa {
namespace {

constexpr int kSearchNodes = 8192;
constexpr int kLongestCorridor = 2048;
constexpr int kMostWaypoints = 1024;
constexpr float kNarrowReach = 0.05f;  ///< Across, for the first look for the ground under a point.

uint16_t FlagOf(int area) {
    return static_cast<uint16_t>(1u << area);
}

dtQueryFilter FilterOf(int areaMask) {
    dtQueryFilter filter;
    filter.setIncludeFlags(static_cast<uint16_t>(areaMask));
    return filter;
}

/// A mesh and its links as the parallel arrays that the library builds from.
class TileArrays {
public:
    void Add(const BakedNavMesh::Polygon& polygon) {
        m_Polygons.insert(m_Polygons.end(), polygon.corners.begin(), polygon.corners.end());
        m_Polygons.insert(m_Polygons.end(), polygon.neighbours.begin(), polygon.neighbours.end());
        m_Areas.push_back(polygon.area);
        m_Flags.push_back(FlagOf(polygon.area));
        for (const size_t number : {m_DetailVertices.size(), polygon.detailVertices.size(), m_DetailTriangles.size(),
                                    polygon.detailTriangles.size()}) {
            m_DetailRanges.push_back(static_cast<unsigned>(number));
        }
        std::ranges::copy(polygon.detailVertices, std::back_inserter(m_DetailVertices));
        std::ranges::copy(polygon.detailTriangles, std::back_inserter(m_DetailTriangles));
    }

    void Add(const OffMeshLinkData& link, float radius) {
        m_LinkEnds.insert(m_LinkEnds.end(), {link.startPos, link.endPos});
        m_LinkRadii.push_back(radius);
        m_LinkAreas.push_back(static_cast<uint8_t>(link.area));
        m_LinkFlags.push_back(FlagOf(link.area));
        m_LinkDirections.push_back(link.biDirectional ? DT_OFFMESH_CON_BIDIR : 0);
    }

    dtNavMeshCreateParams Describe(const BakedNavMesh& mesh) const {
        return {.verts = mesh.vertices[0].data(),
                .vertCount = static_cast<int>(mesh.vertices.size()),
                .polys = m_Polygons.data(),
                .polyFlags = m_Flags.data(),
                .polyAreas = m_Areas.data(),
                .polyCount = static_cast<int>(m_Areas.size()),
                .nvp = BakedNavMesh::kMaxCorners,
                .detailMeshes = m_DetailRanges.data(),
                .detailVerts = &m_DetailVertices[0].x,
                .detailVertsCount = static_cast<int>(m_DetailVertices.size()),
                .detailTris = m_DetailTriangles[0].data(),
                .detailTriCount = static_cast<int>(m_DetailTriangles.size()),
                .offMeshConVerts = m_LinkEnds.empty() ? nullptr : &m_LinkEnds[0].x,
                .offMeshConRad = m_LinkRadii.data(),
                .offMeshConFlags = m_LinkFlags.data(),
                .offMeshConAreas = m_LinkAreas.data(),
                .offMeshConDir = m_LinkDirections.data(),
                .offMeshConCount = static_cast<int>(m_LinkRadii.size()),
                .bmin = {mesh.min.x, mesh.min.y, mesh.min.z},
                .bmax = {mesh.max.x, mesh.max.y, mesh.max.z},
                .walkableHeight = mesh.agentHeight,
                .walkableRadius = mesh.agentRadius,
                .walkableClimb = mesh.agentClimb,
                .cs = mesh.cellSize,
                .ch = mesh.cellHeight,
                .buildBvTree = true};
    }

private:
    std::vector<uint16_t> m_Polygons, m_Flags, m_LinkFlags;
    std::vector<uint8_t> m_Areas, m_LinkAreas, m_LinkDirections;
    std::vector<unsigned> m_DetailRanges;
    std::vector<Vector3> m_DetailVertices, m_LinkEnds;
    std::vector<std::array<uint8_t, 4>> m_DetailTriangles;
    std::vector<float> m_LinkRadii;
};

/// How far a point that is nearer to a polygon's outline than this, seen from above, is from being clearly inside or
/// clearly outside.
constexpr float kMargin = 1e-3f;

/// How far the point lies inside the polygon's outline seen from above: the least distance to the line of any of its
/// sides, negative outside. The outline is convex, wound either way.
float Inside(const dtMeshTile* tile, const dtPoly& polygon, Vector3 point) {
    const int count = polygon.vertCount;
    const auto corner = [&](int i) { return &tile->verts[polygon.verts[i % count] * 3]; };
    float twiceArea = 0;
    for (int i = 0; i < count; ++i) twiceArea += corner(i)[0] * corner(i + 1)[2] - corner(i + 1)[0] * corner(i)[2];
    if (twiceArea == 0) return 0;  // Doubtful.
    const float winding = twiceArea > 0 ? 1 : -1;
    float least = INFINITY;
    for (int i = 0; i < count; ++i) {
        const float *a = corner(i), *b = corner(i + 1);
        const float dx = b[0] - a[0], dz = b[2] - a[2];
        const float length = std::sqrt(dx * dx + dz * dz);
        if (length == 0) continue;
        least = std::min(least, winding * (dx * (point.z - a[2]) - dz * (point.x - a[0])) / length);
    }
    return least;
}

/// The corners of one of a polygon's ground triangles.
std::array<const float*, 3> CornersOf(const dtMeshTile* tile, const dtPoly& outline, const dtPolyDetail& detail,
                                      int triangle) {
    const unsigned char* corners = &tile->detailTris[(detail.triBase + triangle) * 4];
    std::array<const float*, 3> at;
    for (int k = 0; k < 3; ++k) {
        at[k] = corners[k] < outline.vertCount
                    ? &tile->verts[outline.verts[corners[k]] * 3]
                    : &tile->detailVerts[(detail.vertBase + corners[k] - outline.vertCount) * 3];
    }
    return at;
}

}  // namespace

NavGraph::NavGraph(const BakedNavMesh& mesh, std::span<const OffMeshLinkData> links)
    : m_Mesh(dtAllocNavMesh(), &dtFreeNavMesh), m_Query(dtAllocNavMeshQuery(), &dtFreeNavMeshQuery) {
    TileArrays arrays;
    for (const auto& polygon : mesh.polygons) arrays.Add(polygon);
    // The mesh keeps an agent's radius from every edge, so a link that is set on the edge itself must reach that far.
    for (const auto& link : links) arrays.Add(link, mesh.agentRadius + 2 * mesh.cellSize);

    dtNavMeshCreateParams tile = arrays.Describe(mesh);
    unsigned char* data = nullptr;
    int size = 0;
    if (!dtCreateNavMeshData(&tile, &data, &size) || dtStatusFailed(m_Mesh->init(data, size, DT_TILE_FREE_DATA))) {
        dtFree(data);
        throw Error("The navigation mesh cannot be searched");
    }
    m_Query->init(m_Mesh.get(), kSearchNodes);
    DrawPlan(mesh);
}

void NavGraph::DrawPlan(const BakedNavMesh& mesh) {
    const dtMeshTile* tile = std::as_const(*m_Mesh).getTile(0);
    const dtMeshHeader& header = *tile->header;
    const int count = header.offMeshBase;  // The ground polygons come first.
    // A polygon takes its squares by its outline and its ground triangles, with room to spare for a point on the
    // edge; its heights are those that the library's boxes are made of.
    constexpr float kSpare = 0.01f;
    std::vector<std::array<float, 4>> reaches(count);  // x from, x to, z from, z to
    m_Plan.heights.resize(count);
    for (int index = 0; index < count; ++index) {
        const dtPoly& polygon = tile->polys[index];
        std::array<float, 4>& reach = reaches[index];
        reach = {INFINITY, -INFINITY, INFINITY, -INFINITY};
        const auto take = [&](const float* point) {
            reach = {std::min(reach[0], point[0]), std::max(reach[1], point[0]), std::min(reach[2], point[2]),
                     std::max(reach[3], point[2])};
        };
        for (int corner = 0; corner < polygon.vertCount; ++corner) take(&tile->verts[polygon.verts[corner] * 3]);
        Vector2 heights(INFINITY, -INFINITY);
        for (const Vector3& point : mesh.polygons[index].detailVertices) {
            take(&point.x);
            heights = {std::min(heights.x, point.y), std::max(heights.y, point.y)};
        }
        m_Plan.heights[index] = heights;
    }

    const float width = header.bmax[0] - header.bmin[0], depth = header.bmax[2] - header.bmin[2];
    constexpr int kMostAcross = 512;
    m_Plan.origin = {header.bmin[0], header.bmin[2]};
    m_Plan.square =
        std::max({std::sqrt(width * depth / std::max(count, 1)), width / kMostAcross, depth / kMostAcross, 1e-3f});
    m_Plan.columns = std::max(1, static_cast<int>(std::ceil(width / m_Plan.square)));
    m_Plan.rows = std::max(1, static_cast<int>(std::ceil(depth / m_Plan.square)));
    const auto squares = [&](const std::array<float, 4>& reach, auto&& visit) {
        const auto place = [&](float value, float origin, int last) {
            return std::clamp(static_cast<int>(std::floor((value - origin) / m_Plan.square)), 0, last);
        };
        const int left = place(reach[0] - kSpare, m_Plan.origin.x, m_Plan.columns - 1);
        const int right = place(reach[1] + kSpare, m_Plan.origin.x, m_Plan.columns - 1);
        const int near = place(reach[2] - kSpare, m_Plan.origin.y, m_Plan.rows - 1);
        const int far = place(reach[3] + kSpare, m_Plan.origin.y, m_Plan.rows - 1);
        for (int row = near; row <= far; ++row) {
            for (int column = left; column <= right; ++column) visit(row * m_Plan.columns + column);
        }
    };
    m_Plan.firstOfSquare.assign(static_cast<size_t>(m_Plan.columns) * m_Plan.rows + 1, 0);
    for (const auto& reach : reaches) squares(reach, [&](int square) { ++m_Plan.firstOfSquare[square + 1]; });
    for (size_t square = 1; square < m_Plan.firstOfSquare.size(); ++square) {
        m_Plan.firstOfSquare[square] += m_Plan.firstOfSquare[square - 1];
    }
    m_Plan.polygons.resize(m_Plan.firstOfSquare.back());
    std::vector<uint32_t> next(m_Plan.firstOfSquare.begin(), m_Plan.firstOfSquare.end() - 1);
    for (int index = 0; index < count; ++index) {
        squares(reaches[index], [&](int square) { m_Plan.polygons[next[square]++] = static_cast<uint16_t>(index); });
    }

    m_Plan.triangleBounds.resize(header.detailTriCount);
    for (int index = 0; index < count; ++index) {
        const dtPolyDetail& detail = tile->detailMeshes[index];
        for (int triangle = 0; triangle < detail.triCount; ++triangle) {
            const auto at = CornersOf(tile, tile->polys[index], detail, triangle);
            m_Plan.triangleBounds[detail.triBase + triangle] = {
                std::min({at[0][0], at[1][0], at[2][0]}), std::max({at[0][0], at[1][0], at[2][0]}),
                std::min({at[0][2], at[1][2], at[2][2]}), std::max({at[0][2], at[1][2], at[2][2]})};
        }
    }
}

NavGraph::Verdict NavGraph::PlannedUnder(Vector3 position, Vector3 reach, int areaMask, Spot& spot) const {
    const dtMeshTile* tile = std::as_const(*m_Mesh).getTile(0);
    const dtMeshHeader& header = *tile->header;
    // The library's boxes are whole steps of its grid, and may reach this much farther than the polygons inside.
    const float roomOfBoxes = 3 / header.bvQuantFactor + kMargin;
    // Every polygon that the library's search could weigh is among those of the point's square that reach within
    // `roomOfBoxes` of the box: so one that is found alone here, well inside, is the one that it would find nearest,
    // if it looks at it at all. It does, for one that lies under the point within the climb, as long as the box is
    // taller than that, and lies over the tile, which the library would otherwise shrink to fit.
    const bool overTile = position.x >= header.bmin[0] && position.x <= header.bmax[0] &&
                          position.z >= header.bmin[2] && position.z <= header.bmax[2] &&
                          position.y + reach.y >= header.bmin[1] && position.y - reach.y <= header.bmax[1];
    if (!overTile || !(reach.y > header.walkableClimb + roomOfBoxes) || m_Plan.polygons.empty()) {
        return Verdict::Unsure;
    }
    const auto place = [&](float value, float origin, int last) {
        return std::clamp(static_cast<int>((value - origin) / m_Plan.square), 0, last);
    };
    const int square = place(position.z, m_Plan.origin.y, m_Plan.rows - 1) * m_Plan.columns +
                       place(position.x, m_Plan.origin.x, m_Plan.columns - 1);
    const auto include = static_cast<uint16_t>(areaMask);
    int sole = -1;
    for (uint32_t k = m_Plan.firstOfSquare[square], end = m_Plan.firstOfSquare[square + 1]; k < end; ++k) {
        const uint16_t index = m_Plan.polygons[k];
        const dtPoly& polygon = tile->polys[index];
        if ((polygon.flags & include) == 0) continue;  // As the library's filter has it.
        const Vector2 heights = m_Plan.heights[index];
        if (heights.y < position.y - reach.y - roomOfBoxes || heights.x > position.y + reach.y + roomOfBoxes) continue;
        const float inside = Inside(tile, polygon, position);
        if (inside <= -kMargin) continue;
        if (sole >= 0 || inside < kMargin) return Verdict::Unsure;
        sole = index;
    }
    if (sole < 0) return Verdict::NoneUnder;
    spot = {m_Mesh->getPolyRefBase(tile) | static_cast<unsigned>(sole), position};
    if (const auto height = HeightOver(position, spot.polygon)) {
        spot.position.y = *height;
    } else if (dtStatusFailed(m_Query->getPolyHeight(spot.polygon, &position.x, &spot.position.y))) {
        return Verdict::NoneUnder;
    }
    return IsFlushWith(position, spot) ? Verdict::Under : Verdict::NoneUnder;
}

bool NavGraph::IsFlushWith(Vector3 position, const Spot& spot) const {
    const dtMeshTile* tile = nullptr;
    const dtPoly* polygon = nullptr;
    m_Mesh->getTileAndPolyByRefUnsafe(spot.polygon, &tile, &polygon);
    // As the library measures a polygon that lies under the point: nothing within the climb.
    const float over = std::abs(position.y - spot.position.y) - tile->header->walkableClimb;
    return (over > 0 ? over * over : 0) == 0;
}

std::optional<NavGraph::Spot> NavGraph::Locate(Vector3 position, Vector3 reach, int areaMask) const {
    if (!std::isfinite(position.x + position.y + position.z)) return std::nullopt;
    // What the library's search would find first is out of reach, as its answer would be: there is none.
    const auto inReach = [&](const Spot& spot) { return InReach(position, reach, spot); };
    Spot spot;
    // The library answers with the first polygon, in the order of its tree, of those that are nearest. None is nearer
    // than one that lies under the point within the climb, and every such polygon reaches into any box around the
    // point that is as tall: when a box that is narrow across finds one, the wide box would find the same one first.
    const Vector3 narrow(std::min(reach.x, kNarrowReach), reach.y, std::min(reach.z, kNarrowReach));
    const Verdict planned = narrow != reach ? PlannedUnder(position, narrow, areaMask, spot) : Verdict::Unsure;
    if (planned == Verdict::Under) return inReach(spot);
    const dtQueryFilter filter = FilterOf(areaMask);
    if (narrow != reach) {
        bool over = false;
        m_Query->findNearestPoly(&position.x, &narrow.x, &filter, &spot.polygon, &spot.position.x, &over);
        if (spot.polygon && over && IsFlushWith(position, spot)) return inReach(spot);
    }
    return Search(position, reach, areaMask);
}

std::optional<NavGraph::Spot> NavGraph::Search(Vector3 position, Vector3 reach, int areaMask) const {
    if (!std::isfinite(position.x + position.y + position.z)) return std::nullopt;
    const dtQueryFilter filter = FilterOf(areaMask);
    Spot spot;
    m_Query->findNearestPoly(&position.x, &reach.x, &filter, &spot.polygon, &spot.position.x);
    return InReach(position, reach, spot);
}

std::optional<NavGraph::Spot> NavGraph::InReach(Vector3 position, Vector3 reach, const Spot& spot) {
    // The library only compares boxes, so it may answer with a polygon that is out of reach.
    if (!spot.polygon || glm::any(glm::greaterThan(glm::abs(spot.position - position), reach))) return std::nullopt;
    return spot;
}

std::optional<float> NavGraph::HeightOver(Vector3 position, unsigned polygon) const {
    // The library's own measure: the first of the polygon's ground triangles that lies under the point gives the
    // height. Those whose box, seen from above, is well clear of the point cannot be that one.
    constexpr float kClear = 1e-3f;
    const dtMeshTile* tile = nullptr;
    const dtPoly* outline = nullptr;
    m_Mesh->getTileAndPolyByRefUnsafe(polygon, &tile, &outline);
    const dtPolyDetail& detail = tile->detailMeshes[outline - tile->polys];
    for (int triangle = 0; triangle < detail.triCount; ++triangle) {
        const std::array<float, 4>& bounds = m_Plan.triangleBounds[detail.triBase + triangle];
        if (position.x < bounds[0] - kClear || position.x > bounds[1] + kClear || position.z < bounds[2] - kClear ||
            position.z > bounds[3] + kClear) {
            continue;
        }
        const auto at = CornersOf(tile, *outline, detail, triangle);
        float height = 0;
        if (dtClosestHeightPointTriangle(&position.x, at[0], at[1], at[2], height)) return height;
    }
    return std::nullopt;
}

int NavGraph::AreaOf(unsigned polygon) const {
    unsigned char area = 0;
    m_Mesh->getPolyArea(polygon, &area);
    return area;
}

NavMeshHit NavGraph::HitAt(Vector3 position, const Spot& spot) const {
    return {spot.position, glm::distance(position, spot.position), FlagOf(AreaOf(spot.polygon))};
}

void NavGraph::FindPath(const Spot& start, Vector3 to, Vector3 reach, int areaMask, NavMeshPath& path) const {
    auto end = Locate(to, reach, areaMask);
    if (!end) return;

    const dtQueryFilter filter = FilterOf(areaMask);
    std::array<dtPolyRef, kLongestCorridor> corridor;
    int length = 0;
    m_Query->findPath(start.polygon, end->polygon, &start.position.x, &end->position.x, &filter, corridor.data(),
                      &length, corridor.size());
    if (length == 0) return;

    const dtPolyRef last = corridor[length - 1];
    if (last != end->polygon) m_Query->closestPointOnPoly(last, &to.x, &end->position.x, nullptr);
    Straighten(start.position, end->position, std::span(corridor).first(length), path.waypoints);
    if (path.waypoints.empty()) return;
    const bool arrives = last == end->polygon && path.waypoints.size() < kMostWaypoints;
    path.status = arrives ? NavMeshPathStatus::PathComplete : NavMeshPathStatus::PathPartial;
}

void NavGraph::Straighten(Vector3 from, Vector3 to, std::span<const unsigned> corridor,
                          std::vector<NavMeshPath::Waypoint>& waypoints) const {
    std::array<float, kMostWaypoints * 3> points;
    std::array<uint8_t, kMostWaypoints> flags;
    std::array<dtPolyRef, kMostWaypoints> entered;
    int count = 0;
    m_Query->findStraightPath(&from.x, &to.x, corridor.data(), static_cast<int>(corridor.size()), points.data(),
                              flags.data(), entered.data(), &count, kMostWaypoints, DT_STRAIGHTPATH_AREA_CROSSINGS);

    waypoints.clear();
    for (int i = 0; i < count; ++i) {
        waypoints.push_back({{points[i * 3], points[i * 3 + 1], points[i * 3 + 2]},
                             AreaOf(entered[i] ? entered[i] : corridor.back()),
                             (flags[i] & DT_STRAIGHTPATH_OFFMESH_CONNECTION) != 0});
    }
    // The library gives the ends the height of their polygon's outline, not that of the ground.
    if (count > 0) waypoints.front().position = from;
    if (count > 1 && count < kMostWaypoints) waypoints.back().position = to;
}

}  // namespace noxa
