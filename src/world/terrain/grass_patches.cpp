/*
 * Turns the density bytes of a patch stream into billboards in a mesh builder. The constructor
 * walks the whole stream once to note where each patch starts, and Generate can then build any
 * block of patches in any order. Below it, a patch is split into layers of one kind each, and a
 * layer into cells that scatter their blades at random points. The caller's ground function
 * decides where a blade stands, or that it is left out.
 */
#include "world/terrain/grass_patches.h"

#include "engine/math/random.h"
#include "world/terrain/mesh_builder.h"
#include "world/terrain/terrain_util.h"

namespace noxa {
namespace {

constexpr uint8_t kEndOfPatch = 0xFF;
// The distance between the first seeds of successive patches. Another value would scatter the
// blades of existing data differently.
constexpr uint64_t kSeedsPerPatch = 1013;

/// Returns its half width and its height.
Vector2 AppendBillboard(const ET_DetailPrototype& kind, const GrassFooting& footing, ET_MeshBuilder& mesh) {
    if (kind.renderMode != 0) throw Error("该工具目前仅支持 GrassBillboard 模式，如有其他需求，请联系客户端！");
    // One noise value drives width, height and colour together. With widths from 1 to 2, a noise
    // of 0.25 gives a width of 1.25 and a reach of 0.625.
    const float noise = PerlinNoise(footing.position.x * kind.noiseSpread, footing.position.z * kind.noiseSpread);
    const float reach = LerpUnclamped(kind.minWidth, kind.maxWidth, noise) / 2;
    const float height = LerpUnclamped(kind.minHeight, kind.maxHeight, noise);
    // Runs from the lower left over the top to the lower right. The index, colour and UV tables
    // have to keep this order.
    const Vector2 corners[] = {{-reach, 0}, {-reach, height}, {reach, height}, {reach, 0}};

    // Goes before the vertices, while the vertex count is still the index of this blade's first
    // corner.
    mesh.AppendTriangles(ET_Util::BillboardTriangles, mesh.VertexCount());
    mesh.AppendVertices(footing.position, 4);
    mesh.AppendNormals(footing.normal, 4);
    mesh.AppendColors(ET_Util::BillboardColors, Lerp(kind.dryColor, kind.healthyColor, noise));
    mesh.AppendUVs(0, ET_Util::BillboardUV0s, kind.coordinate);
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
    // A layer is one byte for its kind and one density byte per cell. With 2 by 2 cells, a patch
    // of one layer takes 1 + 4 + 1 = 6 bytes, the last being the end mark.
    for (size_t& offset : m_Offsets) {
        offset = reader.Position();
        while (reader.Read<uint8_t>() != kEndOfPatch) reader.Skip(CellCount());
    }
}

// Only the far end is clipped to the terrain; `first` must not be negative.
void GrassPatches::Generate(glm::ivec2 first, glm::ivec2 end, const Ground& ground, ET_MeshBuilder& mesh) const {
    for (int z = first.y; z < std::min(end.y, m_Side); ++z) {
        for (int x = first.x; x < std::min(end.x, m_Side); ++x) GeneratePatch({x, z}, ground, mesh);
    }
}

void GrassPatches::GeneratePatch(glm::ivec2 patch, const Ground& ground, ET_MeshBuilder& mesh) const {
    // The cap keeps the end mark from ever counting as a kind, however many prototypes there are.
    // A kind without a prototype also ends the patch, with all layers after it.
    const size_t kinds = std::min<size_t>(m_Prototypes.size(), kEndOfPatch);
    size_t offset = m_Offsets[static_cast<size_t>(patch.y) * m_Side + patch.x];
    for (int layer = 0; m_Stream[offset] < kinds; ++layer, offset += 1 + CellCount()) {
        GenerateLayer(patch, layer, offset, ground, mesh);
    }
}

void GrassPatches::GenerateLayer(glm::ivec2 patch, int layer, size_t offset, const Ground& ground, ET_MeshBuilder& mesh) const {
    const ET_DetailPrototype& kind = m_Prototypes[m_Stream[offset]];
    const ByteSpan densities = m_Stream.subspan(offset + 1, CellCount());
    // For a side of 4, patch (1, 2), layer 1 and 64 cells this is 6 * 1013 + 64 = 6142.
    const uint64_t firstSeed = (static_cast<uint64_t>(m_Side) * patch.x + patch.y) * kSeedsPerPatch + layer * CellCount();
    // Varies from patch to patch which way a scaled density is cut. At density 0.5 a cell of 6
    // gives 3 blades if this is slightly positive and 2 if it is slightly negative.
    const float rounding = (ET_Util::DitherTable[patch.x % 8 * 8 + patch.y % 8] - 0.5f) / 64;
    const Vector2 corner = Vector2(patch) / static_cast<float>(m_Side);

    Vector2 largest;
    for (size_t cell = 0; cell < densities.size(); ++cell) {
        Random random(firstSeed + cell);
        const Vector2 inPatch(cell % m_CellsPerPatch, cell / m_CellsPerPatch);
        for (int left = TruncateToInt(m_Density * densities[cell] + rounding); left > 0; --left) {
            // Braces fix the order of the two draws, which parentheses would leave open. Both are
            // taken before the ground is asked, so a blade left out does not shift the next ones,
            // and a lower density keeps the first blades of a cell.
            const Vector2 inCell{random.Next(), random.Next()};
            if (const auto footing = ground(corner + (inPatch + inCell) / static_cast<float>(m_Resolution))) {
                largest = glm::max(largest, AppendBillboard(kind, *footing, mesh));
            }
        }
    }
    // The vertices all lie on the ground points, so the bounds have to be widened for the corners
    // that the shader adds. A largest blade of reach 0.5 and height 2 gives a centre raised by 1
    // and extents of 2, 1 and 2.
    const float reach = std::max(largest.x, largest.y);
    mesh.ExpandBounds({0, largest.y / 2, 0}, {reach, largest.y / 2, reach});
}

}  // namespace noxa
