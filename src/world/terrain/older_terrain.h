#pragma once

#include <optional>
#include <string>
#include <vector>

#include "world/terrain/grass_look.h"
#include "world/terrain/grass_patches.h"

namespace noxa {

class MeshRenderer;

/// A part of an older terrain, in its local x and z, and the lightmap that lights it.
struct TE_LightingArea {
    static void Describe(TypeBuilder<TE_LightingArea>& type);

    Rect rect;
    int index = 0;
    Vector4 scaleOffset;
};

/// The batches that one lightmap lights: those whose middle is in its area, or, without an area, all the others.
struct TE_LightingGroup {
    static void Describe(TypeBuilder<TE_LightingGroup>& type);
    static TE_LightingGroup Create() { return {}; }

    std::optional<TE_LightingArea> m_LightingArea;
    std::vector<Ref<Mesh>> renderDatas;
};

/// One batch of an older terrain's grass.
struct TE_DetailRenderData {
    Ref<Mesh> m_Mesh;
    int m_LightIndex = 0;  ///< For the exporter.
};

/// The grass of scenes from the older exporter, with its own copy of the heights.
///
/// Unlike `ET_Terrain` it draws for every camera that sees its layer, keeps its stored draw distance, cuts its meshes
/// along patches, and looks at the lightmap list only when it makes its material. One block of shader values serves
/// all areas, so grass without a lightmap draws with the one that was used last.
class TE_TerrainGrass final : public Component, public GrassLook {
public:
    static void Describe(TypeBuilder<TE_TerrainGrass>& type);

    void DrawWithCamera(const Camera& camera);

    /// These have what they affect rebuilt at the next draw.
    void SetDetailObjectDensity(float density);
    /// At least 1, and at most what a chunk holds.
    void SetDetailPatchBatch(int patches);
    void SetFixSampleHeight(bool onMeshGrid);
    void SetDefaultMaterial(Ref<Material> material);

    Vector3 m_TerrainSize;
    int m_HeightmapResolution = 2;
    Vector3 m_HeightmapScale;
    /// A chunk's size along x and z, and its mesh's grid step along both.
    Vector4 m_ChunkSizeSetup;
    float m_detailObjectDensity = 0;
    int m_DetailPatchBatch = 1;     ///< Patches along a side of one mesh.
    bool m_FixSampleHeight = true;  ///< Stands the grass on the chunk meshes, not on the finer heightmap.
    int m_DetailResolution = 0;
    int m_DetailResolutionPerPatch = 0;
    int m_HeightmapBits = 0;  ///< Worked out on creation.
    Bytes m_Heightmaps;
    Bytes m_PatchDatas;
    Ref<Texture> m_AtlasTexture;
    std::vector<TE_LightingArea> m_LightingAreas;
    std::vector<ET_DetailPrototype> m_DetailPrototypes;
    /// The first has no area, and group n + 1 has area n; they are set again from the areas before each rebuild.
    std::vector<TE_LightingGroup> m_LightingGroups;

private:
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void Update() override { UpdateTime(); }

    void UpdateRenderMaterial();
    void UpdateDetailRenderDatas();
    void BuildBatches(const GrassPatches& patches, const GrassPatches::Ground& ground);
    void AddToGroup(const Ref<Mesh>& mesh);
    void UseLightmap(const TE_LightingArea& area);
    void ResetLightingGroups();

    /// Kept from one rebuild to the next, and refilled.
    std::vector<TE_DetailRenderData> m_RenderDatas;
    PropertyBlock m_PropertyBlock;
    bool m_IsMaterialDirty = true;
    bool m_IsRenderDatasDirty = true;
};

/// Gives each chunk renderer of an older terrain its texture scale and offset, under every one of the control keys.
class TE_TerrainMeshes final : public Component {
public:
    static void Describe(TypeBuilder<TE_TerrainMeshes>& type);

    std::vector<Ref<MeshRenderer>> m_MeshRenderers;
    std::vector<Vector4> m_ScaleOffsets;
    std::vector<std::string> m_ControlKeys;

private:
    void OnCreate() override;
};

}  // namespace noxa
