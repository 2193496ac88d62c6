#pragma once

#include <array>
#include <vector>

#include "engine/core/bytes.h"
#include "engine/math/vector.h"

namespace noxa {

/// Walkable ground as convex polygons on a grid, each with finer triangles that give its true height. This is what a
/// ".navmesh" file holds.
struct BakedNavMesh {
    static constexpr int kAreaCount = 16;
    static constexpr int kMaxCorners = 6;
    static constexpr uint16_t kNone = 0xFFFF;

    struct Polygon {
        std::array<uint16_t, kMaxCorners> corners;     ///< Filled up with `kNone`.
        std::array<uint16_t, kMaxCorners> neighbours;  ///< The polygon across each edge, or `kNone`.
        uint8_t area = 0;
        std::vector<Vector3> detailVertices;  ///< In world space; the corners come first.
        /// Three of its detail vertices, and which edges lie on the polygon's outline.
        std::vector<std::array<uint8_t, 4>> detailTriangles;
    };

    /// Throws `Error` for a damaged file. Every index in the result is valid, which the path search relies on.
    static BakedNavMesh Read(ByteSpan file);
    Bytes Write() const;

    Vector3 min, max;
    float cellSize = 0, cellHeight = 0;
    float agentRadius = 0, agentHeight = 0, agentClimb = 0;
    std::vector<std::array<uint16_t, 3>> vertices;  ///< In cells from `min`.
    std::vector<Polygon> polygons;
};

}  // namespace noxa
