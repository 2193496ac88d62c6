#pragma once

#include <span>

#include "engine/nav/baked_nav_mesh.h"

namespace noxa {

/// Triangles of the world, clockwise as seen from above.
struct NavSource {
    static constexpr int kObstacle = -1;

    std::vector<Vector3> vertices;
    std::vector<uint32_t> indices;
    int area = 0;  ///< Given to what is flat enough to walk on; an obstacle only blocks.
};

/// Who walks, and how finely the world is looked at. Lengths are world units.
struct NavBakeSettings {
    static void Describe(TypeBuilder<NavBakeSettings>& type);

    float agentRadius = 0.5f;
    float agentHeight = 2;
    float agentClimb = 0.4f;
    float agentSlope = 45;
    float cellSize = 0.25f;
    float cellHeight = 0.05f;
    float minRegionArea = 2;  ///< Smaller islands are dropped.
};

/// Finds the ground that an agent can stand on. Any thread may call it. Throws `Error` for bad settings, for a world
/// too large for its cells, and if nothing is walkable.
BakedNavMesh BakeNavMesh(std::span<const NavSource> sources, const NavBakeSettings& settings = {});

}  // namespace noxa
