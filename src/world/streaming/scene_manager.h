#pragma once

#include <array>
#include <memory>
#include <optional>
#include <vector>

#include "engine/core/signal.h"
#include "engine/gfx/cameras/culling_group.h"
#include "engine/gfx/lighting/scene_lighting.h"
#include "world/streaming/scene_piece.h"
#include "world/streaming/visibility_table.h"

namespace noxa {

/// Streams the scenery of its scene from a baked description; docs/world.md gives the format.
///
/// A culling group watches the pieces' spheres, and the manager turns its reports into loads and unloads, which it
/// advances once a frame under a budget. A scene first loads the layers up to `RequiredLayerInLoading`, once the
/// scripts have set `IsCameraReady`, and then streams those up to `MaxVisibleLayer`. All settings are shared, and only
/// the manager of the scene that was loaded or activated last is at work.
class DS_SceneManager : public Component {
public:
    static void Describe(TypeBuilder<DS_SceneManager>& type);

    /// Logs every asset that loads as nothing.
    static inline bool DebugMode = false;
    static inline bool IsCameraReady = false;
    static inline int RequiredLayerInLoading = 1;
    /// Hidden pieces are unloaded, not only deactivated.
    static inline bool AutoUnloadInstances = false;
    /// Load starts a frame: the least, the most, and while a scene is loading.
    static inline std::array<int, 3> LoadSpeedLimit{20, 100, 200};

    /// In the order of initialisation.
    static std::vector<Ref<DS_SceneManager>>& Instances();
    /// Within this distance a piece stays even while it is out of view.
    static int LoadRedius();
    static void SetLoadRedius(int radius);
    static int MaxVisibleLayer();
    static void SetMaxVisibleLayer(int layer);
    /// When set, it takes the place of every scene's own list.
    static const std::optional<std::vector<float>>& LevelDistances();
    static void SetLevelDistances(std::optional<std::vector<float>> distances);
    /// The main camera steps in while this one is missing or switched off.
    static Ref<Camera> ViewCamera();
    static void SetViewCamera(Ref<Camera> camera);
    static bool IsSimulateMode();
    /// Fires after a manager has installed its lightmaps.
    static Signal<>& OnLightmapDataChanged();
    /// Takes a load start from this frame's budget, and answers whether there was one.
    static bool DecreaseLoadChance();

    /// Takes up the description. One that is unsound is logged, and streams as an empty one.
    void DoInit();
    /// Releases all that was loaded, for good.
    void UnInit();

    int VisibleLayer() const { return m_IsLoading ? RequiredLayerInLoading : MaxVisibleLayer(); }
    /// Whether a sphere in that state keeps its piece present.
    bool IsPresent(int layer, int band, bool visible) const;
    void SetLightmap(int index, Lightmap lightmap);
    void MarkLightmapsDirty() { m_LightmapSettingsDirty = true; }

    int cullingSphereCount = 0;
    /// Entry n is the distance within which layer n + 1 shows.
    std::vector<float> levelDistances;
    /// Worked out from the distances; what content gives is replaced.
    std::vector<float> boundingDistances;
    /// In rising order of layers.
    std::vector<std::shared_ptr<DS_ScenePiece>> scenePieces;
    std::vector<std::shared_ptr<DS_LightPiece>> lightPieces;
    std::vector<PropertyModificationValue> ModificationValues;
    std::vector<PropertyModificationAsset> ModificationAssets;

    bool m_IsLoading = false;
    bool m_IsMainScene = false;
    float m_LevelLoadingProgress = 0;

protected:
    static void EnterSimulateMode();

    void OnCreate() override;

private:
    struct Shared;

    void Start() override { StartRoutine(UpdatePieces()); }
    void OnDestroy() override { UnInit(); }

    void AdoptDescription();
    void OnMainSceneChanged(const Scene& scene);
    void UpdateBoundingDistances();
    void UpdateBoundingSphereCount(int layerLimit, bool ignoreLoading);
    void UpdateDistanceReferencePoint();
    void UpdateScenePiece(int sphereIndex, int band, bool visible);
    /// The last piece of that layer or a lower one.
    int LayerBoundary(int layer) const;
    void MarkDirty(int pieceIndex);

    Routine UpdatePieces();
    void StepStreaming(int loadingTarget);
    void AdvanceDirtyWindow();
    bool AdvancePiece(int pieceIndex);
    void FinishLoading();

    // The description as it was checked, whatever the scripts do to the fields afterwards.
    std::vector<std::shared_ptr<DS_ScenePiece>> m_Pieces;
    std::vector<std::shared_ptr<DS_LightPiece>> m_LightPieces;
    std::vector<BoundingSphere> m_Spheres;
    std::vector<int> m_PieceOfSphere;
    std::vector<int> m_LayerBoundaries;

    std::optional<CullingGroup> m_CullingGroup;
    VisibilityTable m_Visibility;
    std::vector<Lightmap> m_LightmapDatas;
    // The pieces that may have work, both ends included.
    int m_MinDirtyIndex = 0;
    int m_MaxDirtyIndex = 0;
    bool m_HasCulled = false;
    bool m_LightmapSettingsDirty = false;
    bool m_UnInited = false;
};

}  // namespace noxa
