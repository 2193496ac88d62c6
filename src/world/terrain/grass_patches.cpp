#include "world/terrain/grass_patches.h"

#include "engine/math/random.h"
#include "world/terrain/mesh_builder.h"

namespace noxa {
namespace {

constexpr uint8_t kEndOfPatch = 0xFF;
constexpr uint64_t kSeedsPerPatch = 1013;

constexpr Color kRootShade{0.627451f, 0.627451f, 0.627451f, 0}, kTipShade{1, 1, 1, 0};
constexpr Color kBillboardColors[] = {kRootShade, kTipShade, kTipShade, kRootShade};
constexpr Vector2 kBillboardUvs[] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
constexpr uint32_t kBillboardTriangles[] = {0, 1, 2, 2, 3, 0};

/// Spreads the rounding of a lowered density evenly over the patches; indexed [x][z].
constexpr int kDither[8][8] = {
    {1, 49, 13, 61, 4, 52, 16, 64},    //
    {33, 17, 45, 29, 36, 20, 48, 32},  //
    {9, 57, 5, 53, 12, 60, 8, 56},     //
    {41, 25, 37, 21, 44, 28, 40, 24},  //
    {3, 51, 15, 63, 2, 50, 14, 62},    //
    {35, 19, 47, 31, 34, 18, 46, 30},  //
    {11, 59, 7, 55, 10, 58, 6, 54},    //
    {43, 27, 39, 23, 42, 26, 38, 22},
};

/// Returns its half width and its height.
Vector2 AppendBillboard(const ET_DetailPrototype& kind, const GrassFooting& footing, ET_MeshBuilder& mesh) {
    if (kind.renderMode != 0) throw Error("该工具目前仅支持 GrassBillboard 模式，如有其他需求，请联系客户端！");
    const float noise = PerlinNoise(footing.position.x * kind.noiseSpread, footing.position.z * kind.noiseSpread);
    const float reach = LerpUnclamped(kind.minWidth, kind.maxWidth, noise) / 2;
    const float height = LerpUnclamped(kind.minHeight, kind.maxHeight, noise);
    const Vector2 corners[] = {{-reach, 0}, {-reach, height}, {reach, height}, {reach, 0}};

    mesh.AppendTriangles(kBillboardTriangles, mesh.VertexCount());
    mesh.AppendVertices(footing.position, 4);
    mesh.AppendNormals(footing.normal, 4);
    mesh.AppendColors(kBillboardColors, Lerp(kind.dryColor, kind.healthyColor, noise));
    mesh.AppendUVs(0, kBillboardUvs, kind.coordinate);
    mesh.AppendUVs(2, footing.lightmapUv, 4);
    mesh.AppendTangents(corners);
    return {reach, height};
}

}  // namespace

void ET_DetailPrototype::Describe(TypeBuilder<ET_DetailPrototype>& type) {
    using Self = ET_DetailPrototype;
    type
        .Field("prototype", &Self::prototype, Stored)
        .Field("prototypeTexture", &Self::prototypeTexture, Stored)
        .Field("minWidth", &Self::minWidth, Stored)
        .Field("maxWidth", &Self::maxWidth, Stored)
        .Field("minHeight", &Self::minHeight, Stored)
        .Field("maxHeight", &Self::maxHeight, Stored)
        .Field("noiseSpread", &Self::noiseSpread, Stored)
        .Field("bendFactor", &Self::bendFactor, Stored)
        .Field("healthyColor", &Self::healthyColor, Stored)
        .Field("dryColor", &Self::dryColor, Stored)
        .Field("renderMode", &Self::renderMode, Stored)
        .Field("usePrototypeMesh", &Self::usePrototypeMesh, Stored)
        .Field("coordinate", &Self::coordinate, Stored);
}

GrassPatches::GrassPatches(ByteSpan stream, int resolution, int cellsPerPatch, std::span<const ET_DetailPrototype> prototypes, float density)
    : m_Stream(stream), m_Prototypes(prototypes), m_Resolution(resolution), m_CellsPerPatch(cellsPerPatch), m_Density(Clamp01(density)) {
    if (cellsPerPatch < 1 || resolution < cellsPerPatch) {
        throw Error(Format("{0} cells make no patches of {1}", resolution, cellsPerPatch));
    }
    m_Side = resolution / cellsPerPatch;
    ByteReader reader(stream);
    m_Offsets.resize(reader.CheckedCount(int64_t{m_Side} * m_Side));
    for (size_t& offset : m_Offsets) {
        offset = reader.Position();
        while (reader.Read<uint8_t>() != kEndOfPatch) reader.Skip(CellCount());
    }
}

void GrassPatches::Generate(glm::ivec2 first, glm::ivec2 end, const Ground& ground, ET_MeshBuilder& mesh) const {
    for (int z = first.y; z < std::min(end.y, m_Side); ++z) {
        for (int x = first.x; x < std::min(end.x, m_Side); ++x) GeneratePatch({x, z}, ground, mesh);
    }
}

void GrassPatches::GeneratePatch(glm::ivec2 patch, const Ground& ground, ET_MeshBuilder& mesh) const {
    const size_t kinds = std::min<size_t>(m_Prototypes.size(), kEndOfPatch);
    size_t offset = m_Offsets[static_cast<size_t>(patch.y) * m_Side + patch.x];
    for (int layer = 0; m_Stream[offset] < kinds; ++layer, offset += 1 + CellCount()) {
        GenerateLayer(patch, layer, offset, ground, mesh);
    }
}

void GrassPatches::GenerateLayer(glm::ivec2 patch, int layer, size_t offset, const Ground& ground, ET_MeshBuilder& mesh) const {
    const ET_DetailPrototype& kind = m_Prototypes[m_Stream[offset]];
    const ByteSpan densities = m_Stream.subspan(offset + 1, CellCount());
    const uint64_t firstSeed = (static_cast<uint64_t>(m_Side) * patch.x + patch.y) * kSeedsPerPatch + layer * CellCount();
    const float rounding = (kDither[patch.x % 8][patch.y % 8] - 0.5f) / 64;
    const Vector2 corner = Vector2(patch) / static_cast<float>(m_Side);

    Vector2 largest;
    for (size_t cell = 0; cell < densities.size(); ++cell) {
        Random random(firstSeed + cell);
        const Vector2 inPatch(cell % m_CellsPerPatch, cell / m_CellsPerPatch);
        for (int left = TruncateToInt(m_Density * densities[cell] + rounding); left > 0; --left) {
            const Vector2 inCell{random.Next(), random.Next()};
            if (const auto footing = ground(corner + (inPatch + inCell) / static_cast<float>(m_Resolution))) {
                largest = glm::max(largest, AppendBillboard(kind, *footing, mesh));
            }
        }
    }
    const float reach = std::max(largest.x, largest.y);
    mesh.ExpandBounds({0, largest.y / 2, 0}, {reach, largest.y / 2, reach});
}

}  // namespace noxa
