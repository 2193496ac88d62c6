#pragma once

#include <vector>

#include "engine/gfx/lighting/scene_lighting.h"
#include "world/terrain/grass_look.h"
#include "world/terrain/grass_patches.h"

namespace noxa {

class ET_Terrain;

/// The lightmap of one chunk, and that chunk's grass.
struct ET_LightingData {
    static void Describe(TypeBuilder<ET_LightingData>& type);

    int index = -1;  ///< Negative: none.
    Vector4 scaleOffset;

    std::vector<Ref<Mesh>> m_DetailMeshs;
    PropertyBlock m_MaterialPropertyBlock;
};

/// The grass of an `ET_Terrain`, which owns and drives it. It is one mesh for each block, built at the first draw
/// after an enable or a change of density. Unsound data is logged once and gives no grass.
class ET_TerrainDetail : public GrassLook {
public:
    static void Describe(TypeBuilder<ET_TerrainDetail>& type);

    /// Asks for everything to be rebuilt, and sets the draw distance to 1000 whatever was stored.
    void DoInit(const ET_Terrain& terrain);
    /// Destroys what it has built.
    void UnInit();
    void OnLightmapDataChanged() { m_IsMaterialDirty = true; }
    void OnTerrainMoved() { m_IsMatrixDirty = true; }
    void OnPreCullInterenal(const ET_Terrain& terrain, const Camera& camera);

    // For tools. Each stores a value that differs from the current one; the distance and the waving take effect at
    // the next draw, the density rebuilds the meshes then.
    void SetDetailObjectDensity(float density);
    /// A material that has been made stays in use.
    void SetDefaultMaterial(Ref<Material> material);
    void SetDetailObjectDistance(float distance);
    void SetWavingGrassStrength(float strength);
    void SetWavingGrassSpeed(float speed);
    void SetWavingGrassAmount(float amount);
    void SetWavingGrassTint(Color tint);
    void SetCollectDetailPatches(bool collect);

    int m_DetailResolution = 0;  ///< Cells along a side of the terrain.
    int m_DetailResolutionPerPatch = 0;
    Bytes m_DetailPatchs;
    /// One for each chunk, x first.
    std::vector<ET_LightingData> m_LightingDatas;
    std::vector<ET_DetailPrototype> m_DetailPrototypes;
    float m_DetailObjectDensity = 1;
    bool m_CollectDetailPatches = false;  ///< For the exporter.

private:
    void UpdateDetailMaterial();
    void UpdateDetailMeshs(const ET_Terrain& terrain);

    bool m_IsMeshDirty = false;
    bool m_IsMatrixDirty = false;
    bool m_IsMaterialDirty = false;
};

}  // namespace noxa
