#pragma once

#include <optional>
#include <vector>

#include "engine/math/vector.h"
#include "engine/nav/baked_nav_mesh.h"

namespace noxa {

struct NavMeshHit {
    static void Describe(TypeBuilder<NavMeshHit>& type);

    Vector3 position;
    float distance = 0;
    int mask = 0;  ///< The bit of the area there.
};

/// A way from one point to another that does not follow the ground.
struct OffMeshLinkData {
    static void Describe(TypeBuilder<OffMeshLinkData>& type);

    bool valid = false;
    Vector3 startPos, endPos;
    int area = 0;
    bool biDirectional = false;
};

/// A partial path ends as near to its goal as it can get.
enum class NavMeshPathStatus { PathComplete, PathPartial, PathInvalid };
void Describe(TypeBuilder<NavMeshPathStatus>& type);

struct NavMeshPath {
    /// Where the path begins, turns, enters another area, or ends.
    struct Waypoint {
        Vector3 position;
        int area = 0;             ///< Of the stretch that follows.
        bool startsLink = false;  ///< That stretch is an off-mesh link.
    };

    static void Describe(TypeBuilder<NavMeshPath>& type);

    std::vector<Vector3> Corners() const;
    void Clear();

    std::vector<Waypoint> waypoints;
    NavMeshPathStatus status = NavMeshPathStatus::PathInvalid;
};

/// Triangles that run clockwise as seen from above, and follow the height of the ground.
struct NavMeshTriangulation {
    static void Describe(TypeBuilder<NavMeshTriangulation>& type);

    std::vector<Vector3> vertices;
    std::vector<uint32_t> indices;
    std::vector<int> areas;  ///< One a triangle.
};

/// Questions about the ground of all enabled `NavMeshSurface`s. An area mask has a bit for each area that may be used.
class NavMesh {
public:
    static void Describe(TypeBuilder<NavMesh>& type);

    static constexpr int kAllAreas = -1;
    /// How far from the mesh the ends of a path, and an agent, may be.
    static constexpr Vector3 kReach{2, 4, 2};

    /// Answers whether there is a path, complete or partial. It stays on the surface that is nearest to `from`.
    static bool CalculatePath(Vector3 from, Vector3 to, int areaMask, NavMeshPath& path);
    /// The nearest point of the mesh within `maxDistance`.
    static std::optional<NavMeshHit> SamplePosition(Vector3 position, float maxDistance, int areaMask = kAllAreas);
    static NavMeshTriangulation CalculateTriangulation();
};

}  // namespace noxa
