/*
 * Builds one grass mesh for each block of a terrain, keeps the meshes with the lighting data of
 * their chunk, and draws them chunk by chunk. DoInit has to run first, since it matches the
 * lighting list to the chunks and raises all the flags; the pre-cull call then renews material,
 * meshes and placement as flagged before it draws. Each chunk has its own property block, so each
 * can use another lightmap, while the material and its keywords are shared by all.
 */
#include "world/terrain/terrain_detail.h"

#include "world/terrain/mesh_builder.h"
#include "world/terrain/shader_ids.h"
#include "world/terrain/terrain.h"
#include "world/terrain/terrain_util.h"

namespace noxa {
namespace {

// Put in place by each DoInit, over a distance that was set or loaded before.
constexpr float kDrawDistance = 1000;
/// Pushes the shader's own fading out of sight.
constexpr float kFadeScale = 100000;
constexpr float kCutoff = 0.375f;
constexpr int kMaxBlocksPerSide = 1024;

// The product is taken in 64 bits, as two large stored counts could overflow an int before the
// comparison. 32 chunks of 32 blocks just pass with 1024; 33 chunks of 32 make 1056 and fail.
bool HasSoundChunking(const ET_Terrain& terrain) {
    return terrain.m_ChunkLength >= 1 && terrain.m_BlockInChunk >= 1 && terrain.m_VertexResolutionPerChunk >= 1 &&
           int64_t{terrain.m_ChunkLength} * terrain.m_BlockInChunk <= kMaxBlocksPerSide &&
           terrain.m_TerrainSize.x > 0 && terrain.m_TerrainSize.z > 0;
}

// The block is counted over the whole terrain, not within its chunk. The mesh step is a cell's
// length over the heightmap's scale: a chunk of 250 with 50 cells has cells of 5, which a scale of
// 2.5 turns into 2.
void GenerateBlock(const ET_Terrain& terrain, const GrassPatches& patches, glm::ivec2 block, ET_MeshBuilder& mesh) {
    const ET_TerrainHeightmap& heights = terrain.m_HeightmapData;
    const int blocks = terrain.m_ChunkLength * terrain.m_BlockInChunk;
    const Vector2 size(terrain.m_TerrainSize.x, terrain.m_TerrainSize.z);
    const Vector2 meshStep = terrain.m_ChunkResolution / static_cast<float>(terrain.m_VertexResolutionPerChunk) /
                             Vector2(heights.m_HeightmapScale.x, heights.m_HeightmapScale.z);

    const auto ground = [&](Vector2 point) -> std::optional<GrassFooting> {
        // A patch may straddle blocks; each blade belongs to exactly one.
        if (glm::ivec2(point * static_cast<float>(blocks)) != block) return std::nullopt;
        // Only x and z are scaled by the size; the height is used as the heightmap gives it.
        return GrassFooting{{point.x * size.x, heights.FixSampleHeight(point.x, point.y, meshStep), point.y * size.y},
                            heights.GetInterpolatedNormalAndHeight(point.x, point.y), point};
    };
    const int side = patches.PatchesPerSide();
    // The start is rounded down and the end gets one more, so that patches cut by a border are
    // covered. With 10 patches and 4 blocks along a side, block 0 takes patches 0 to 2 and block 1
    // starts again at 2, because the border lies at 2.5. The test in the ground function then
    // shares out the blades of patch 2.
    patches.Generate(block * side / blocks, (block + 1) * side / blocks + 1, ground, mesh);
}

}  // namespace

void ET_LightingData::Describe(TypeBuilder<ET_LightingData>& type) {
    type.Field("index", &ET_LightingData::index, Stored).Field("scaleOffset", &ET_LightingData::scaleOffset, Stored);
}

void ET_TerrainDetail::Describe(TypeBuilder<ET_TerrainDetail>& type) {
    using Self = ET_TerrainDetail;
    type
        .Field("m_DetailResolution", &Self::m_DetailResolution, Stored)
        .Field("m_DetailResolutionPerPatch", &Self::m_DetailResolutionPerPatch, Stored)
        .Field("m_DetailPatchs", &Self::m_DetailPatchs, Stored)
        .Field("m_LightingDatas", &Self::m_LightingDatas, Stored)
        .Field("m_DetailPrototypes", &Self::m_DetailPrototypes, Stored)
        .Field("m_DetailObjectDensity", &Self::m_DetailObjectDensity, Stored)
        .Field("m_CollectDetailPatches", &Self::m_CollectDetailPatches, Stored);
    DescribeLook(type);
}

// A lighting list of the right length, 16 for 4 chunks along a side, keeps its stored lightmap
// indices; any other is replaced by default entries. The old meshes are released first, because
// the entries being replaced are what holds them. Unsound chunking counts as no chunks.
void ET_TerrainDetail::DoInit(const ET_Terrain& terrain) {
    const size_t chunks = HasSoundChunking(terrain) ? terrain.m_ChunkLength * terrain.m_ChunkLength : 0;
    if (m_LightingDatas.size() != chunks) {
        UnInit();
        m_LightingDatas.assign(chunks, {});
    }
    m_IsMeshDirty = m_IsMatrixDirty = m_IsMaterialDirty = true;
    m_DetailObjectDistance = kDrawDistance;
}

// May run more than once: the material is taken out of its member before it is destroyed, so a
// second call finds none and a later draw makes a new one.
void ET_TerrainDetail::UnInit() {
    for (ET_LightingData& chunk : m_LightingDatas) Release(chunk.m_DetailMeshs);
    if (const Ref<Material> material = std::exchange(m_Material, nullptr)) material->Destroy();
}

void ET_TerrainDetail::SetDetailObjectDensity(float density) {
    ET_Util::SetPropertyValue<float>(m_DetailObjectDensity, Clamp01(density), [this](float, float) { m_IsMeshDirty = true; });
}

void ET_TerrainDetail::SetDefaultMaterial(Ref<Material> material) {
    ET_Util::SetPropertyValue<Ref<Material>>(m_defaultMaterial, material, [this](auto&, auto&) { m_IsMaterialDirty = true; });
}

// Raises no flag, and neither do the waving setters below: the meshes and the material stay as
// built.
void ET_TerrainDetail::SetDetailObjectDistance(float distance) {
    ET_Util::SetPropertyValue(m_DetailObjectDistance, distance);
}

void ET_TerrainDetail::SetWavingGrassStrength(float strength) {
    ET_Util::SetPropertyValue(m_WavingGrassStrength, strength);
}

void ET_TerrainDetail::SetWavingGrassSpeed(float speed) {
    ET_Util::SetPropertyValue(m_WavingGrassSpeed, speed);
}

void ET_TerrainDetail::SetWavingGrassAmount(float amount) {
    ET_Util::SetPropertyValue(m_WavingGrassAmount, amount);
}

void ET_TerrainDetail::SetWavingGrassTint(Color tint) {
    ET_Util::SetPropertyValue(m_WavingGrassTint, tint);
}

void ET_TerrainDetail::SetCollectDetailPatches(bool collect) {
    ET_Util::SetPropertyValue(m_CollectDetailPatches, collect);
}

void ET_TerrainDetail::OnPreCullInterenal(const ET_Terrain& terrain, const Camera& camera) {
    // Returns before any flag is lowered, so the work is still due once there is data. The
    // material update also relies on it, as it reads the first prototype.
    if (m_DetailPatchs.empty() || m_DetailPrototypes.empty()) return;
    if (std::exchange(m_IsMaterialDirty, false)) UpdateDetailMaterial();
    if (m_IsMeshDirty) UpdateDetailMeshs(terrain);
    // Lowered even if the data failed its check, so that the failure isn't repeated at each draw.
    m_IsMeshDirty = false;
    if (std::exchange(m_IsMatrixDirty, false)) PlaceAt(terrain.GetTransform());

    for (ET_LightingData& chunk : m_LightingDatas) {
        Draw(chunk.m_DetailMeshs, chunk.m_MaterialPropertyBlock, camera, terrain.Owner(), kFadeScale);
    }
}

void ET_TerrainDetail::UpdateDetailMaterial() {
    if (!m_Material) MakeMaterial();
    const std::vector<Lightmap>& lightmaps = SceneLighting::Current().lightmaps;
    // A lightmap may lack some of its textures; the gaps are filled with white for colour and
    // direction and with black for the shadow mask.
    const auto orElse = [](const Ref<Texture2D>& texture, Texture2D& fallback) { return texture ? texture.Get() : &fallback; };

    bool lightmapped = false;
    for (ET_LightingData& chunk : m_LightingDatas) {
        PropertyBlock& block = chunk.m_MaterialPropertyBlock;
        block.SetFloat(ET_ShaderID::Cutoff, kCutoff);
        block.SetTexture(ET_ShaderID::MainTex, m_DetailPrototypes[0].prototypeTexture);
        if (chunk.index < 0 || chunk.index >= std::ssize(lightmaps)) continue;

        lightmapped = true;
        const Lightmap& lightmap = lightmaps[chunk.index];
        block.SetVector(ET_ShaderID::LightmapST, chunk.scaleOffset);
        block.SetTexture(ET_ShaderID::Lightmap, orElse(lightmap.color, Texture2D::White()));
        block.SetTexture(ET_ShaderID::LightmapInd, orElse(lightmap.direction, Texture2D::White()));
        block.SetTexture(ET_ShaderID::ShadowMask, orElse(lightmap.shadowMask, Texture2D::Black()));
    }
    // The keyword applies to all chunks, so a single chunk with a valid lightmap index turns it on
    // for the whole terrain.
    m_Material->SetKeyword(shader_ids::kLightmapKeyword, lightmapped);
    m_Material->SetKeyword("_SHADOWS_SOFT", lightmapped);
}

void ET_TerrainDetail::UpdateDetailMeshs(const ET_Terrain& terrain) {
    // Released before the check, so unsound data leaves no old grass on screen.
    for (ET_LightingData& chunk : m_LightingDatas) Release(chunk.m_DetailMeshs);
    std::optional<GrassPatches> patches;
    const bool sound = PassesCheck(terrain, [&] {
        if (!HasSoundChunking(terrain)) throw Error("its size or its division into chunks and blocks makes no sense");
        terrain.m_HeightmapData.Check();
        patches.emplace(m_DetailPatchs, m_DetailResolution, m_DetailResolutionPerPatch, m_DetailPrototypes, m_DetailObjectDensity);
    });
    if (!sound) return;

    ET_MeshBuilder mesh;
    const int chunks = terrain.m_ChunkLength, blocks = terrain.m_BlockInChunk;
    // The second bound holds the loop to the lighting list, which was sized in DoInit, in case the
    // chunk count has changed since.
    for (int chunk = 0; chunk < chunks * chunks && chunk < std::ssize(m_LightingDatas); ++chunk) {
        // With 4 chunks along a side and 2 blocks in each, chunk 5 is at (1, 1) and its first
        // block is (2, 2).
        const glm::ivec2 firstBlock = glm::ivec2(chunk % chunks, chunk / chunks) * blocks;
        for (int block = 0; block < blocks * blocks; ++block) {
            mesh.BeginEditMesh();
            GenerateBlock(terrain, *patches, firstBlock + glm::ivec2(block % blocks, block / blocks), mesh);
            // A block without grass is never ended, so no empty mesh is made for it; the next
            // begin starts over.
            if (mesh.VertexCount() > 0) m_LightingDatas[chunk].m_DetailMeshs.emplace_back(mesh.EndEditMesh(true, true));
        }
    }
}

}  // namespace noxa
