#pragma once

#include <array>

#include "engine/core/bytes.h"
#include "engine/math/vector.h"

namespace noxa {

/// The heights of an exported terrain, in its local space. The chunk meshes carry their own geometry; this tells the
/// grass where they put the ground.
///
/// Sample (i, j), with i along x, is number i * resolution + j. A cell is two triangles, split from (i, j) to
/// (i + 1, j + 1) as the meshes are. Call `Check` before sampling data that came with content.
struct ET_TerrainHeightmap {
    static void Describe(TypeBuilder<ET_TerrainHeightmap>& type);

    /// Throws `Error` if samples are missing or a spacing is not positive.
    void Check() const;

    /// Indexes outside the map read its edge.
    float GetHeight(int i, int j) const;
    /// At a point given in samples.
    float GetInterpolatedHeight(float fx, float fy) const;
    /// The unit normal, and the height as w. Here and below the terrain spans 0 to 1.
    Vector4 GetInterpolatedNormalAndHeight(float x, float y) const;
    /// The height of a mesh that has a vertex every `step` samples.
    float FixSampleHeight(float x, float y, Vector2 step) const;
    /// From the eight heights around a sample, in the order of their numbers.
    Vector3 CalculateNormalSobel(const std::array<float, 8>& around) const;
    void SyncTerrainSize(Vector3 size) { m_TerrainSize = size; }

    int m_HeightmapBytes = 0;  ///< 2: big-endian words; anything else: bytes.
    Vector3 m_HeightmapScale;  ///< The spacings of the samples, and as y the height of the largest value.
    int m_HeightmapResolution = 0;
    Bytes m_Heightmap;
    Vector3 m_TerrainSize;
};

}  // namespace noxa
