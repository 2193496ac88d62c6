#include "world/terrain/heightmap.h"

#include "engine/core/format.h"
#include "engine/reflect/type_builder.h"

namespace noxa {
namespace {

float OnTriangle(float h00, float h10, float h01, float h11, Vector2 t) {
    return t.x > t.y ? h00 + t.x * (h10 - h00) + t.y * (h11 - h10) : h00 + t.x * (h11 - h01) + t.y * (h01 - h00);
}

/// Small enough for a neighbour's index to fit an int.
int CellOf(float coordinate) {
    return Clamp(TruncateToInt(coordinate), -(1 << 30), 1 << 30);
}

}  // namespace

void ET_TerrainHeightmap::Describe(TypeBuilder<ET_TerrainHeightmap>& type) {
    type.Field("m_HeightmapBytes", &ET_TerrainHeightmap::m_HeightmapBytes, Stored)
        .Field("m_HeightmapScale", &ET_TerrainHeightmap::m_HeightmapScale, Stored)
        .Field("m_HeightmapResolution", &ET_TerrainHeightmap::m_HeightmapResolution, Stored)
        .Field("m_Heightmap", &ET_TerrainHeightmap::m_Heightmap, Stored);
}

void ET_TerrainHeightmap::Check() const {
    const int64_t side = m_HeightmapResolution;
    if (side < 1 || side * side > std::ssize(m_Heightmap) / (m_HeightmapBytes == 2 ? 2 : 1)) {
        throw Error(Format("{0} bytes make no heightmap of resolution {1}", m_Heightmap.size(), side));
    }
    if (!(m_HeightmapScale.x > 0 && m_HeightmapScale.z > 0)) throw Error("the heightmap's spacing is not positive");
}

float ET_TerrainHeightmap::GetHeight(int i, int j) const {
    const int last = m_HeightmapResolution - 1;
    const size_t k = static_cast<size_t>(Clamp(i, 0, last)) * m_HeightmapResolution + Clamp(j, 0, last);
    if (m_HeightmapBytes != 2) return m_HeightmapScale.y * m_Heightmap[k] / 255;
    return m_HeightmapScale.y * (m_Heightmap[2 * k] * 256 + m_Heightmap[2 * k + 1]) / 65535;
}

float ET_TerrainHeightmap::GetInterpolatedHeight(float fx, float fy) const {
    const int i = CellOf(fx), j = CellOf(fy);
    return OnTriangle(GetHeight(i, j), GetHeight(i + 1, j), GetHeight(i, j + 1), GetHeight(i + 1, j + 1), {fx - i, fy - j});
}

Vector4 ET_TerrainHeightmap::GetInterpolatedNormalAndHeight(float x, float y) const {
    const Vector2 at = Vector2(x, y) * (m_HeightmapResolution - 1.f);
    const int i = CellOf(at.x), j = CellOf(at.y);
    const Vector3 near = Lerp(NormalAt(i, j), NormalAt(i + 1, j), at.x - i);
    const Vector3 far = Lerp(NormalAt(i, j + 1), NormalAt(i + 1, j + 1), at.x - i);
    return {Normalized(Lerp(near, far, at.y - j)), GetInterpolatedHeight(at.x, at.y)};
}

float ET_TerrainHeightmap::FixSampleHeight(float x, float y, Vector2 step) const {
    const float last = m_HeightmapResolution - 1.f;
    const Vector2 onGrid = Vector2(x, y) * last / step, cell = glm::trunc(onGrid);
    const Vector2 low = cell * step, high = glm::min(low + step, last);
    return OnTriangle(GetInterpolatedHeight(low.x, low.y), GetInterpolatedHeight(high.x, low.y),
                      GetInterpolatedHeight(low.x, high.y), GetInterpolatedHeight(high.x, high.y), onGrid - cell);
}

Vector3 ET_TerrainHeightmap::CalculateNormalSobel(const std::array<float, 8>& h) const {
    const float alongX = (h[5] + 2 * h[6] + h[7]) - (h[0] + 2 * h[1] + h[2]);
    const float alongZ = (h[2] + 2 * h[4] + h[7]) - (h[0] + 2 * h[3] + h[5]);
    return Normalized(Vector3(-alongX / m_HeightmapScale.x, 8, -alongZ / m_HeightmapScale.z));
}

Vector3 ET_TerrainHeightmap::NormalAt(int i, int j) const {
    return CalculateNormalSobel({GetHeight(i - 1, j - 1), GetHeight(i - 1, j), GetHeight(i - 1, j + 1), GetHeight(i, j - 1),
                                 GetHeight(i, j + 1), GetHeight(i + 1, j - 1), GetHeight(i + 1, j), GetHeight(i + 1, j + 1)});
}

}  // namespace noxa
