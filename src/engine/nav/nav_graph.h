#pragma once

#include <memory>
#include <optional>
#include <span>

#include "engine/nav/nav_mesh.h"

class dtNavMesh;
class dtNavMeshQuery;
class dtQueryFilter;

namespace noxa {

/// One baked mesh with the links that end on it, ready to be searched. It never changes: other links make another.
class NavGraph {
public:
    NavGraph(const BakedNavMesh& mesh, std::span<const OffMeshLinkData> links);

    /// A point on the mesh, and the polygon that it lies on.
    struct Spot {
        unsigned polygon = 0;
        Vector3 position;
    };

    /// The nearest point within `reach` along each axis. It answers as `Search` does, sooner.
    std::optional<Spot> Locate(Vector3 position, Vector3 reach, int areaMask) const;
    /// The same, by the library's own search of all the polygons in the box alone.
    std::optional<Spot> Search(Vector3 position, Vector3 reach, int areaMask) const;
    /// What the spot that was found for `position` tells a caller.
    NavMeshHit HitAt(Vector3 position, const Spot& spot) const;
    /// From where `Locate` found the start. Leaves the path invalid unless `to` is within `reach` of the mesh.
    void FindPath(const Spot& start, Vector3 to, Vector3 reach, int areaMask, NavMeshPath& path) const;

private:
    /// The ground polygons by squares of the ground plan, and what the look for the ground right under a point reads
    /// of them, laid out for that look: most questions are about a point over the middle of a polygon.
    struct Plan {
        Vector2 origin;
        float square = 1;
        int columns = 0, rows = 0;
        std::vector<uint32_t> firstOfSquare;  ///< Into `polygons`, one more than there are squares.
        std::vector<uint16_t> polygons;       ///< Those whose outline comes near each square, square by square.
        std::vector<Vector2> heights;         ///< The lowest and highest point of each polygon.
        /// Of each ground triangle, by its place in the tile: x from, x to, z from, z to.
        std::vector<std::array<float, 4>> triangleBounds;
    };
    /// What the plan can tell of the ground right under a point.
    enum class Verdict { Under, NoneUnder, Unsure };

    void DrawPlan(const BakedNavMesh& mesh);
    /// The spot, unless it lies farther from `position` than `reach` along an axis, or there is none.
    static std::optional<Spot> InReach(Vector3 position, Vector3 reach, const Spot& spot);
    /// The polygon right under or over a point that lies well within it, closer than the mesh's climb, if no other
    /// polygon in the box comes near the point, without the library's search: the library's nearest is then that
    /// one. `Under` fills `spot`, `NoneUnder` says that there is none such, and `Unsure` leaves it to the library.
    Verdict PlannedUnder(Vector3 position, Vector3 reach, int areaMask, Spot& spot) const;
    /// Whether the spot lies on a polygon right under or over `position`, closer than the mesh's climb.
    bool IsFlushWith(Vector3 position, const Spot& spot) const;
    /// The ground's height under a point that lies within the polygon seen from above, if one of its ground triangles
    /// takes it; else the library has the last word.
    std::optional<float> HeightOver(Vector3 position, unsigned polygon) const;
    int AreaOf(unsigned polygon) const;
    /// Into `waypoints`, whose room is kept for the next path.
    void Straighten(Vector3 from, Vector3 to, std::span<const unsigned> corridor,
                    std::vector<NavMeshPath::Waypoint>& waypoints) const;

    std::unique_ptr<dtNavMesh, void (*)(dtNavMesh*)> m_Mesh;
    std::unique_ptr<dtNavMeshQuery, void (*)(dtNavMeshQuery*)> m_Query;
    Plan m_Plan;
};

}  // namespace noxa
