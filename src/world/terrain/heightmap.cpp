/*
 * Decodes stored height samples and answers height and normal queries between them. GetHeight is
 * the one place that reads the bytes; it clamps indexes and applies the vertical scale, and the
 * other queries reach the samples through it. Check must have passed first, since GetHeight does
 * not test the size of the data.
 */
#include "world/terrain/heightmap.h"

#include "engine/core/format.h"
#include "engine/reflect/type_builder.h"
#include "world/terrain/height_sampling.h"

namespace noxa {

using height_sampling::OnTriangle;

void ET_TerrainHeightmap::Describe(TypeBuilder<ET_TerrainHeightmap>& type) {
    type.Field("m_HeightmapBytes", &ET_TerrainHeightmap::m_HeightmapBytes, Stored)
        .Field("m_HeightmapScale", &ET_TerrainHeightmap::m_HeightmapScale, Stored)
        .Field("m_HeightmapResolution", &ET_TerrainHeightmap::m_HeightmapResolution, Stored)
        .Field("m_Heightmap", &ET_TerrainHeightmap::m_Heightmap, Stored);
}

void ET_TerrainHeightmap::Check() const {
    const int64_t side = m_HeightmapResolution;
    // Computed in 64 bits, so a huge resolution cannot overflow. A resolution of 3 with two-byte
    // samples needs 18 bytes.
    if (side < 1 || side * side > std::ssize(m_Heightmap) / (m_HeightmapBytes == 2 ? 2 : 1)) {
        throw Error(Format("{0} bytes make no heightmap of resolution {1}", m_Heightmap.size(), side));
    }
    // Written as a negation so that a spacing that is not a number is refused too.
    if (!(m_HeightmapScale.x > 0 && m_HeightmapScale.z > 0)) throw Error("the heightmap's spacing is not positive");
}

float ET_TerrainHeightmap::GetHeight(int i, int j) const {
    const int last = m_HeightmapResolution - 1;
    const size_t k = static_cast<size_t>(Clamp(i, 0, last)) * m_HeightmapResolution + Clamp(j, 0, last);
    if (m_HeightmapBytes != 2) return m_HeightmapScale.y * m_Heightmap[k] / 255;
    return m_HeightmapScale.y * (m_Heightmap[2 * k] * 256 + m_Heightmap[2 * k + 1]) / 65535;
}

float ET_TerrainHeightmap::GetInterpolatedHeight(float fx, float fy) const {
    return height_sampling::Interpolated([this](int i, int j) { return GetHeight(i, j); }, fx, fy);
}

Vector4 ET_TerrainHeightmap::GetInterpolatedNormalAndHeight(float x, float y) const {
    // Only the spacings along x and z are passed, because GetHeight has already applied y.
    return height_sampling::NormalAndHeight([this](int i, int j) { return GetHeight(i, j); }, m_HeightmapResolution,
                                            {m_HeightmapScale.x, m_HeightmapScale.z}, x, y);
}

float ET_TerrainHeightmap::FixSampleHeight(float x, float y, Vector2 step) const {
    const float last = m_HeightmapResolution - 1.f;
    // With 9 samples a side and a step of 2, x = 0.625 is sample 5 and 2.5 on the grid: cell 2,
    // between samples 4 and 6, halfway. At x = 1 both ends fall on sample 8, which gives the
    // edge's own height.
    const Vector2 onGrid = Vector2(x, y) * last / step, cell = glm::trunc(onGrid);
    const Vector2 low = cell * step, high = glm::min(low + step, last);
    return OnTriangle(GetInterpolatedHeight(low.x, low.y), GetInterpolatedHeight(high.x, low.y),
                      GetInterpolatedHeight(low.x, high.y), GetInterpolatedHeight(high.x, high.y), onGrid - cell);
}

Vector3 ET_TerrainHeightmap::CalculateNormalSobel(const std::array<float, 8>& around) const {
    return height_sampling::SobelNormal(around, {m_HeightmapScale.x, m_HeightmapScale.z});
}

}  // namespace noxa
