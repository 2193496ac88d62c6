/*
 * Stands grass on an older terrain's heights, packs it into batch meshes and draws them for each
 * camera that sees the layer. The setters store a value and raise a flag; the work waits for the
 * pre-cull callback, which first renews the flagged material and meshes and then draws one
 * lighting group after the other. A rebuild checks the stored data before it cuts the grass into
 * meshes. The list of render records owns those meshes and the lighting groups share them, so the
 * groups are emptied before any mesh is replaced. Separately, chunk renderers get their texture
 * scale and offset once, on creation.
 */
#include "world/terrain/older_terrain.h"

#include "engine/gfx/cameras/camera.h"
#include "engine/gfx/lighting/scene_lighting.h"
#include "engine/gfx/pipeline/render_pipeline.h"
#include "engine/gfx/renderers/mesh_renderer.h"
#include "engine/gfx/shading/built_in_shaders.h"
#include "world/terrain/heightmap.h"
#include "world/terrain/mesh_builder.h"
#include "world/terrain/shader_ids.h"
#include "world/terrain/terrain_util.h"

namespace noxa {
namespace {

/// Far beyond any real terrain; it bounds the work that unsound data can cause.
constexpr float kMaxSideInChunks = 1024;
// Together with the limit on chunks this keeps patch indices well inside an int: 1024 chunks of
// 65536 patches, at one cell to a patch, end near 67 million.
constexpr float kMaxChunkSize = 65536;

// Throws unless the sizes can be divided by. The conditions are stated positively and negated as a
// whole, so a NaN fails them too. A side of 2000 with chunks of 1 is refused, as 2000 is more than
// 1024. The mesh grid step in z and w matters only if the grass stands on the chunk meshes, so a
// zero passes otherwise.
void CheckSizes(const TE_TerrainGrass& grass) {
    const Vector4 setup = grass.m_ChunkSizeSetup;
    const Vector3 size = grass.m_TerrainSize;
    const auto divides = [](float side, float chunk) {
        return side > 0 && chunk > 0 && chunk <= kMaxChunkSize && side / chunk <= kMaxSideInChunks;
    };
    const bool hasMeshGrid = !grass.m_FixSampleHeight || (setup.z > 0 && setup.w > 0);
    if (!(size.y > 0 && divides(size.x, setup.x) && divides(size.z, setup.y) && hasMeshGrid)) {
        throw Error("its size or the size of its chunks makes no sense");
    }
}

// Rounds instead of cutting off, so that a quotient of 7.9999 counts as 8 patches and not 7.
glm::ivec2 Rounded(Vector2 value) {
    return {RoundToInt(value.x), RoundToInt(value.y)};
}

}  // namespace

void TE_LightingArea::Describe(TypeBuilder<TE_LightingArea>& type) {
    using Self = TE_LightingArea;
    type
        .Field("rect", &Self::rect, Stored)
        .Field("index", &Self::index, Stored)
        .Field("scaleOffset", &Self::scaleOffset, Stored);
}

// The batches are left out because each rebuild fills them again.
void TE_LightingGroup::Describe(TypeBuilder<TE_LightingGroup>& type) {
    type.Field("m_LightingArea", &TE_LightingGroup::m_LightingArea, Stored);
}

void TE_TerrainGrass::Describe(TypeBuilder<TE_TerrainGrass>& type) {
    using Self = TE_TerrainGrass;
    type
        .Field("m_TerrainSize", &Self::m_TerrainSize, Stored)
        .Field("m_HeightmapResolution", &Self::m_HeightmapResolution, Stored)
        .Field("m_HeightmapScale", &Self::m_HeightmapScale, Stored)
        .Field("m_ChunkSizeSetup", &Self::m_ChunkSizeSetup, Stored)
        .Field("m_detailObjectDensity", &Self::m_detailObjectDensity, Stored)
        .Field("m_DetailPatchBatch", &Self::m_DetailPatchBatch, Stored)
        .Field("m_FixSampleHeight", &Self::m_FixSampleHeight, Stored)
        .Field("m_DetailResolution", &Self::m_DetailResolution, Stored)
        .Field("m_DetailResolutionPerPatch", &Self::m_DetailResolutionPerPatch, Stored)
        .Field("m_HeightmapBits", &Self::m_HeightmapBits, Stored)
        .Field("m_Heightmaps", &Self::m_Heightmaps, Stored)
        .Field("m_PatchDatas", &Self::m_PatchDatas, Stored)
        .Field("m_AtlasTexture", &Self::m_AtlasTexture, Stored)
        .Field("m_LightingAreas", &Self::m_LightingAreas, Stored)
        .Field("m_DetailPrototypes", &Self::m_DetailPrototypes, Stored)
        .Field("m_LightingGroups", &Self::m_LightingGroups, Stored);
    DescribeLook(type);
}

// Derives the bit depth from the amount of data: 513 * 513 samples in 526338 bytes give 16. The
// product is taken in 64 bits so that a large resolution can't overflow, and a resolution of 0
// gives 0 bits instead of a division by zero.
void TE_TerrainGrass::OnCreate() {
    const int64_t samples = int64_t{m_HeightmapResolution} * m_HeightmapResolution;
    m_HeightmapBits = samples > 0 ? static_cast<int>(std::ssize(m_Heightmaps) * 8 / samples) : 0;
    ResetLightingGroups();
}

// Three areas give four groups. Each group gets a copy of its area, so a change to the list of
// areas reaches the drawing only through another reset.
void TE_TerrainGrass::ResetLightingGroups() {
    m_LightingGroups.resize(m_LightingAreas.size() + 1, TE_LightingGroup::Create());
    for (size_t group = 0; group < m_LightingGroups.size(); ++group) {
        m_LightingGroups[group].renderDatas.clear();
        m_LightingGroups[group].m_LightingArea = group > 0 ? std::optional(m_LightingAreas[group - 1]) : std::nullopt;
    }
}

void TE_TerrainGrass::OnEnable() {
    RenderPipeline::PreCull().Connect(this, [this](Camera& camera) { DrawWithCamera(camera); });
}

void TE_TerrainGrass::OnDisable() {
    RenderPipeline::PreCull().Disconnect(this);
}

// The meshes are destroyed through the records alone, since the groups hold references to the same
// ones.
void TE_TerrainGrass::OnDestroy() {
    for (TE_DetailRenderData& record : m_RenderDatas) record.m_Mesh = TE_Utility::DestoryObject(record.m_Mesh);
    m_Material = TE_Utility::DestoryObject(m_Material);
}

// The callback does no more than raise the flag, so several changes before a draw share one
// rebuild.
void TE_TerrainGrass::SetDetailObjectDensity(float density) {
    TE_Utility::SetPropertyValue<float>(m_detailObjectDensity, Clamp01(density), [this](float, float) { m_IsRenderDatasDirty = true; });
}

// The shorter side of the chunk sets the limit: a chunk of 64 by 32 with 8 cells to a patch holds
// 4, so 10 becomes 4. The lower bound is applied last, because a chunk smaller than a patch would
// otherwise give 0.
void TE_TerrainGrass::SetDetailPatchBatch(int patches) {
    const float inChunk = std::min(m_ChunkSizeSetup.x, m_ChunkSizeSetup.y) / std::max(m_DetailResolutionPerPatch, 1);
    patches = std::max(std::min(patches, FloorToInt(inChunk)), 1);
    TE_Utility::SetPropertyValue<int>(m_DetailPatchBatch, patches, [this](int, int) { m_IsRenderDatasDirty = true; });
}

void TE_TerrainGrass::SetFixSampleHeight(bool onMeshGrid) {
    TE_Utility::SetPropertyValue<bool>(m_FixSampleHeight, onMeshGrid, [this](bool, bool) { m_IsRenderDatasDirty = true; });
}

void TE_TerrainGrass::SetDefaultMaterial(Ref<Material> material) {
    TE_Utility::SetPropertyValue<Ref<Material>>(m_defaultMaterial, material, [this](auto&, auto&) { m_IsMaterialDirty = true; });
}

void TE_TerrainGrass::DrawWithCamera(const Camera& camera) {
    // A camera that doesn't see the layer leaves the flags up, so the rebuild waits for one that
    // does.
    if (!camera.cullingMask.Contains(Owner().Layer())) return;
    if (std::exchange(m_IsMaterialDirty, false)) UpdateRenderMaterial();
    if (m_IsRenderDatasDirty) UpdateDetailRenderDatas();
    // Lowered after a failed check as well, so unsound data is not tried again at each draw but
    // only once a setter raises the flag.
    m_IsRenderDatasDirty = false;
    PlaceAt(GetTransform());

    for (const TE_LightingGroup& group : m_LightingGroups) {
        if (group.renderDatas.empty()) continue;
        if (group.m_LightingArea) UseLightmap(*group.m_LightingArea);
        Draw(group.renderDatas, m_PropertyBlock, camera, Owner(), 1);
    }
}

// The index is stored data and the list belongs to the current scene, so it is checked first: with
// two lightmaps only 0 and 1 pass.
void TE_TerrainGrass::UseLightmap(const TE_LightingArea& area) {
    const std::vector<Lightmap>& lightmaps = SceneLighting::Current().lightmaps;
    if (area.index < 0 || area.index >= std::ssize(lightmaps)) return;
    const Lightmap& lightmap = lightmaps[area.index];
    if (lightmap.color) m_PropertyBlock.SetTexture(ET_ShaderID::Lightmap, lightmap.color);
    if (lightmap.direction) m_PropertyBlock.SetTexture(ET_ShaderID::LightmapInd, lightmap.direction);
    if (lightmap.shadowMask) m_PropertyBlock.SetTexture(ET_ShaderID::ShadowMask, lightmap.shadowMask);
    m_PropertyBlock.SetVector(ET_ShaderID::LightmapST, area.scaleOffset);
}

// Each lightmap keyword and its OFF counterpart are set from opposite values, so one of the two is
// always on. Without lightmaps the directional one is off whatever the mode says.
void TE_TerrainGrass::UpdateRenderMaterial() {
    m_Material = TE_Utility::DestoryObject(m_Material);
    m_Material = TE_Utility::CreateMaterial(m_defaultMaterial.Get(), &BuiltInShaders::Get(TE_Utility::DefaultBillBoardGrassShaderPath),
                                            m_AtlasTexture);
    const SceneLighting& lighting = SceneLighting::Current();
    const bool baked = !lighting.lightmaps.empty();
    const bool directional = baked && lighting.lightmapsMode == LightmapsMode::Directional;
    m_Material->SetKeyword(shader_ids::kLightmapKeyword, baked);
    m_Material->SetKeyword("LIGHTMAP_OFF", !baked);
    m_Material->SetKeyword("DIRLIGHTMAP_ON", directional);
    m_Material->SetKeyword("DIRLIGHTMAP_OFF", !directional);
    if (baked) m_Material->EnableKeyword("SHADOWS_SHADOWMASK");
}

void TE_TerrainGrass::UpdateDetailRenderDatas() {
    // Comes before the check, so that after a failure no group still draws meshes that are
    // destroyed below.
    ResetLightingGroups();

    // This generation keeps its heights, and takes its normals, as fractions of the terrain's height.
    const ET_TerrainHeightmap fractions{.m_HeightmapBytes = m_HeightmapBits == 16 ? 2 : 1,
                                        .m_HeightmapScale = m_HeightmapScale / Vector3(1, m_TerrainSize.y, 1),
                                        .m_HeightmapResolution = m_HeightmapResolution,
                                        .m_Heightmap = m_Heightmaps,
                                        .m_TerrainSize = m_TerrainSize};
    std::optional<GrassPatches> patches;
    // The patches get a value only if nothing before them has thrown, which is what allows them to
    // be dereferenced after the early return.
    const bool sound = PassesCheck(*this, [&] {
        CheckSizes(*this);
        fractions.Check();
        patches.emplace(m_PatchDatas, m_DetailResolution, std::max(m_DetailResolutionPerPatch, 1), m_DetailPrototypes, m_detailObjectDensity);
    });
    if (!sound) {
        for (TE_DetailRenderData& record : std::exchange(m_RenderDatas, {})) TE_Utility::DestoryObject(record.m_Mesh);
        return;
    }

    // The mesh's grid step over the heightmap's scale: a step of 4 with a scale of 2 gives 2.
    const Vector2 meshStep = TE_Utility::ZW_DIV_XY(m_ChunkSizeSetup, {m_HeightmapScale.x, m_HeightmapScale.z});
    BuildBatches(*patches, [&](Vector2 point) {
        const Vector4 surface = fractions.GetInterpolatedNormalAndHeight(point.x, point.y);
        const float height = m_FixSampleHeight ? fractions.FixSampleHeight(point.x, point.y, meshStep) : surface.w;
        // The point and the height are both fractions here, so one product scales all three axes:
        // 0.25 on a terrain 600 high becomes 150.
        const Vector3 position = Vector3(point.x, height, point.y) * m_TerrainSize;
        // The whole chunks are dropped: x = 70 with chunks of 64 is 1.09375 chunks, which leaves
        // 0.09375.
        const Vector2 inChunk = TE_Utility::Mod(TE_Utility::DIV({position.x, position.z}, Vector2(m_ChunkSizeSetup)), 1);
        return GrassFooting{position, surface, inChunk};
    });
}

// Goes through the chunks row by row and cuts each into batches of its own, so no mesh crosses a
// chunk's border. With chunks of 64, patches of 8 and 3 patches to a batch, a chunk has 8 patches
// along a side, and its batches start at 0, 3 and 6, the last being 2 wide. A batch can round to 0
// patches only where the chunk does too; the loop then has nothing to cover, so a step of 0 can't
// run forever.
void TE_TerrainGrass::BuildBatches(const GrassPatches& patches, const GrassPatches::Ground& ground) {
    // The exporter took a cell for one unit of length.
    const float patchSize = std::max(m_DetailResolutionPerPatch, 1);
    const Vector2 chunkSize(m_ChunkSizeSetup), batchSize = glm::min(chunkSize, patchSize * std::max(m_DetailPatchBatch, 1));
    const glm::ivec2 chunks(glm::ceil(Vector2(m_TerrainSize.x, m_TerrainSize.z) / chunkSize));
    const glm::ivec2 perChunk = Rounded(TE_Utility::XY_DIV_XY(m_ChunkSizeSetup, Vector2(patchSize))), perBatch = Rounded(batchSize / patchSize);

    ET_MeshBuilder mesh;
    size_t used = 0;
    for (int chunk = 0; chunk < chunks.x * chunks.y; ++chunk) {
        const glm::ivec2 first = glm::ivec2(chunk % chunks.x, chunk / chunks.x) * perChunk;
        // The chunk count is rounded up, so the last chunks can reach past the patches and are cut
        // short here.
        const glm::ivec2 end = glm::min(first + perChunk, patches.PatchesPerSide());
        for (int z = first.y; z < end.y; z += perBatch.y) {
            for (int x = first.x; x < end.x; x += perBatch.x) {
                if (used == m_RenderDatas.size()) m_RenderDatas.emplace_back();
                // Taken after the list has grown, because growing may move the records.
                Ref<Mesh>& batch = m_RenderDatas[used].m_Mesh;
                mesh.BeginEditMesh(batch, true);
                patches.Generate({x, z}, glm::min(glm::ivec2(x, z) + perBatch, end), ground, mesh);
                // An empty batch leaves its record to the next one.
                if (mesh.EndEditMesh(true, true).VertexCount() == 0) continue;
                AddToGroup(batch);
                ++used;
            }
        }
    }
    // If ten records were filled before and seven now, the last three meshes are destroyed here.
    // Shrinking the list alone would only drop the references. This also catches the record that a
    // final empty batch has left behind.
    for (size_t surplus = used; surplus < m_RenderDatas.size(); ++surplus) TE_Utility::DestoryObject(m_RenderDatas[surplus].m_Mesh);
    m_RenderDatas.resize(used);
    mesh.Clear(true);
}

// Needs the finished mesh, since its bounds decide the group. The groups are tried from last to
// first: where areas overlap the later one wins, and the group without an area comes at the end
// and takes what is left, so each batch lands in exactly one group.
void TE_TerrainGrass::AddToGroup(const Ref<Mesh>& mesh) {
    const Rect footprint = TE_Utility::BoundsToRect(mesh->GetBounds());
    const Vector2 center = footprint.Min() + footprint.Size() / 2.f;
    for (auto group = m_LightingGroups.rbegin(); group != m_LightingGroups.rend(); ++group) {
        if (!group->m_LightingArea || TE_Utility::Contains(group->m_LightingArea->rect, center)) {
            group->renderDatas.push_back(mesh);
            return;
        }
    }
}

void TE_TerrainMeshes::Describe(TypeBuilder<TE_TerrainMeshes>& type) {
    using Self = TE_TerrainMeshes;
    type
        .Field("m_MeshRenderers", &Self::m_MeshRenderers, Stored)
        .Field("m_ScaleOffsets", &Self::m_ScaleOffsets, Stored)
        .Field("m_ControlKeys", &Self::m_ControlKeys, Stored);
}

void TE_TerrainMeshes::OnCreate() {
    PropertyBlock block;
    // The lists are paired by index up to the shorter one: with five renderers and four offsets
    // the fifth stays untouched. A missing renderer is skipped without shifting the pairs after
    // it.
    for (size_t chunk = 0; chunk < std::min(m_MeshRenderers.size(), m_ScaleOffsets.size()); ++chunk) {
        MeshRenderer* renderer = m_MeshRenderers[chunk].Get();
        if (!renderer) continue;
        // Read first and set back afterwards, so the renderer's other values stay.
        renderer->GetPropertyBlock(block);
        for (const std::string& key : m_ControlKeys) block.SetVector(PropertyId(key), m_ScaleOffsets[chunk]);
        renderer->SetPropertyBlock(block);
    }
}

}  // namespace noxa
