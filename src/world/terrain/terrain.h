#pragma once

#include <string>
#include <vector>

#include "world/terrain/heightmap.h"
#include "world/terrain/terrain_detail.h"

namespace noxa {

class ET_TerrainMesh;
class MeshRenderer;

/// An exported terrain, which spans its object's local x and z from 0 to its size. Its ground is drawn by ordinary
/// renderers, one for each chunk; this component draws its grass, for the main camera only.
class ET_Terrain final : public Component {
public:
    static void Describe(TypeBuilder<ET_Terrain>& type);

    /// Works out the size of a chunk, and hands the terrain's size to its heightmap. Runs on creation.
    void DoInit();
    /// Runs before each camera draws. A move of the terrain reaches the grass at the camera after that.
    void OnPreCullInterenal(const Camera& camera);

    int m_ChunkLength = 1;               ///< Chunks along a side.
    int m_VertexResolutionPerChunk = 1;  ///< Cells along a side of a chunk's mesh.
    int m_BlockInChunk = 1;              ///< Grass meshes along a side of a chunk.
    bool m_InEditMode = false;           ///< No grass is drawn.
    bool m_HaveDetailInfo = false;       ///< There is grass.
    Vector3 m_TerrainSize;
    ET_TerrainHeightmap m_HeightmapData;
    ET_TerrainDetail m_TerrainDetail;
    /// Of one chunk, along x and z; not stored.
    Vector2 m_ChunkResolution;

    /// For the exporter.
    int m_MinTextureSize = 0;
    bool m_HaveNormalMap = false;
    std::vector<std::string> m_AlbedoKeys, m_ControlKeys;
    std::vector<Vector4> m_SplatRendererDatas, m_SplatTilingOffsets, m_BlockTilingOffsets;

private:
    void OnCreate() override { DoInit(); }
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override { m_TerrainDetail.UnInit(); }

    int m_FrameCount = 0;  // Of the latest step of the grass's clock.
};

/// Hands a chunk's texture blending data to the renderer of its object, whenever it is enabled.
class ET_TerrainMesh final : public Component {
public:
    static void Describe(TypeBuilder<ET_TerrainMesh>& type);

    void InitMaterial(MeshRenderer* renderer) const;

    std::vector<Vector4> m_SplatRendererDatas;
    std::vector<Vector4> m_SplatTilingOffsets;

    /// For the exporter.
    int m_Index = 0;
    std::string m_TerrainName;
    int m_VertexAmount = 65;

private:
    void OnEnable() override;
};

/// What the exporter remembers of a terrain, to tell which parts have changed since.
struct ET_TerrainEx {
    static void Describe(TypeBuilder<ET_TerrainEx>& type);

    std::string L_AN_Hash, L_BI_Hash, L_ST_Hash, MH_Hash, LT_Hash;
    int m_lightmapIndex = 0;
    Vector4 m_lightmapScaleOffset;
    Ref<Object> m_TerrainData;
};

}  // namespace noxa
