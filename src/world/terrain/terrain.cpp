/*
 * Ties an exported terrain to the render pipeline and leaves the grass itself to its detail
 * member. Enabling works out the chunk size, prepares the grass and only then connects the
 * callbacks; each main camera pass advances the grass's clock, draws, and notes whether the
 * terrain has moved. The chunk component works on its own and puts its blending arrays on its
 * object's renderer.
 */
#include "world/terrain/terrain.h"

#include "engine/core/time.h"
#include "engine/gfx/pipeline/render_pipeline.h"
#include "engine/gfx/renderers/mesh_renderer.h"
#include "world/streaming/scene_manager.h"
#include "world/terrain/shader_ids.h"

namespace noxa {

void ET_Terrain::Describe(TypeBuilder<ET_Terrain>& type) {
    using Self = ET_Terrain;
    type
        .Field("m_MinTextureSize", &Self::m_MinTextureSize, Stored)
        .Field("m_ChunkLength", &Self::m_ChunkLength, Stored)
        .Field("m_VertexResolutionPerChunk", &Self::m_VertexResolutionPerChunk, Stored)
        .Field("m_BlockInChunk", &Self::m_BlockInChunk, Stored)
        .Field("m_InEditMode", &Self::m_InEditMode, Stored)
        .Field("m_HaveNormalMap", &Self::m_HaveNormalMap, Stored)
        .Field("m_HaveDetailInfo", &Self::m_HaveDetailInfo, Stored)
        .Field("m_TerrainSize", &Self::m_TerrainSize, Stored)
        .Field("m_AlbedoKeys", &Self::m_AlbedoKeys, Stored)
        .Field("m_ControlKeys", &Self::m_ControlKeys, Stored)
        .Field("m_HeightmapData", &Self::m_HeightmapData, Stored)
        .Field("m_TerrainDetail", &Self::m_TerrainDetail, Stored)
        .Field("m_SplatRendererDatas", &Self::m_SplatRendererDatas, Stored)
        .Field("m_SplatTilingOffsets", &Self::m_SplatTilingOffsets, Stored)
        .Field("m_BlockTilingOffsets", &Self::m_BlockTilingOffsets, Stored);
}

void ET_Terrain::DoInit() {
    // A terrain 1000 long with 4 chunks along a side has chunks of 250. A chunk count of 0 is not
    // caught here but by the grass's own check, before it builds any mesh.
    m_ChunkResolution = Vector2(m_TerrainSize.x, m_TerrainSize.z) / static_cast<float>(m_ChunkLength);
    m_HeightmapData.SyncTerrainSize(m_TerrainSize);
}

void ET_Terrain::OnEnable() {
    // Nothing is connected in these cases, so grass that is added or leaves edit mode later
    // appears only after the terrain is enabled again.
    if (m_InEditMode || !m_HaveDetailInfo) return;
    DoInit();  // Again, for a terrain that was set up after its creation.
    m_TerrainDetail.DoInit(*this);
    RenderPipeline::BeginCamera().Connect(this, [this](RenderContext&, Camera& camera) { OnPreCullInterenal(camera); });
    // The grass copies lightmap textures into its property blocks, so it has to be told when the
    // list changes.
    DS_SceneManager::OnLightmapDataChanged().Connect(this, [this] { m_TerrainDetail.OnLightmapDataChanged(); });
}

void ET_Terrain::OnDisable() {
    RenderPipeline::BeginCamera().Disconnect(this);
    DS_SceneManager::OnLightmapDataChanged().Disconnect(this);
}

void ET_Terrain::OnPreCullInterenal(const Camera& camera) {
    if (m_InEditMode || &camera != Camera::Main()) return;
    if (camera.cullingMask.Contains(Owner().Layer())) {
        // The exchange stores the current frame and returns the earlier one. If the main camera
        // draws twice in frame 7, the first pass finds 6 and steps the clock, and the second finds
        // 7 and doesn't.
        if (std::exchange(m_FrameCount, Time::FrameCount()) != Time::FrameCount()) m_TerrainDetail.UpdateTime();
        m_TerrainDetail.OnPreCullInterenal(*this, camera);
    }
    // Stands outside the layer test, so a move is noted even while the camera doesn't see the
    // grass.
    if (GetTransform().HasChanged()) m_TerrainDetail.OnTerrainMoved();
    // Lowered once it has been read, or the grass would be placed anew at each draw.
    GetTransform().SetHasChanged(false);
}

void ET_TerrainMesh::Describe(TypeBuilder<ET_TerrainMesh>& type) {
    using Self = ET_TerrainMesh;
    type
        .Field("m_Index", &Self::m_Index, Stored)
        .Field("m_TerrainName", &Self::m_TerrainName, Stored)
        .Field("m_SplatRendererDatas", &Self::m_SplatRendererDatas, Stored)
        .Field("m_SplatTilingOffsets", &Self::m_SplatTilingOffsets, Stored)
        .Field("m_VertexAmount", &Self::m_VertexAmount, Stored);
}

void ET_TerrainMesh::OnEnable() {
    InitMaterial(Owner().GetComponent<MeshRenderer>());
}

// Starts from the renderer's present block, so values set by others stay. An empty array is passed
// over and leaves its property as it was.
void ET_TerrainMesh::InitMaterial(MeshRenderer* renderer) const {
    if (!renderer || !renderer->SharedMaterial()) return;
    PropertyBlock block;
    renderer->GetPropertyBlock(block);
    if (!m_SplatRendererDatas.empty()) block.SetVectorArray(ET_ShaderID::SplatRendererDatas, m_SplatRendererDatas);
    if (!m_SplatTilingOffsets.empty()) block.SetVectorArray(ET_ShaderID::SplatTilingOffsets, m_SplatTilingOffsets);
    renderer->SetPropertyBlock(block);
}

void ET_TerrainEx::Describe(TypeBuilder<ET_TerrainEx>& type) {
    using Self = ET_TerrainEx;
    type
        .Field("L_AN_Hash", &Self::L_AN_Hash, Stored)
        .Field("L_BI_Hash", &Self::L_BI_Hash, Stored)
        .Field("L_ST_Hash", &Self::L_ST_Hash, Stored)
        .Field("MH_Hash", &Self::MH_Hash, Stored)
        .Field("LT_Hash", &Self::LT_Hash, Stored)
        .Field("m_lightmapIndex", &Self::m_lightmapIndex, Stored)
        .Field("m_lightmapScaleOffset", &Self::m_lightmapScaleOffset, Stored);
}

}  // namespace noxa
