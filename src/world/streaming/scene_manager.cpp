/*
 * Streams the pieces of a scene in and out as the camera moves. The culling group reports spheres
 * whose distance band or visibility changed; each report is mapped to its piece, whose index
 * widens a window of dirty pieces. The routine `UpdatePieces` then advances the pieces in that
 * window once a frame, within the shared load budget, until the window is empty. `DoInit` must
 * have built the tables before that routine starts, and `UnInit` ends it. Settings such as the
 * radius and the camera are shared, and a change to them is passed on to every listed manager.
 */
#include "world/streaming/scene_manager.h"

#include <algorithm>

#include "engine/core/service.h"
#include "engine/core/waits.h"
#include "engine/scene/scene.h"
#include "world/streaming/description_check.h"
#include "world/streaming/load_budget.h"

namespace noxa {

// One instance serves all managers, so a setting outlives the scene that set it, and the load
// budget is common to them.
struct DS_SceneManager::Shared {
    static Shared& Get() { return Service<Shared>(); }

    Shared() {
        const auto makeMain = [this](const Scene& scene) {
            ForEachManager([&](DS_SceneManager& manager) { manager.OnMainSceneChanged(scene); });
        };
        Scenes::SceneLoaded().Connect([makeMain](Scene& scene, LoadSceneMode) { makeMain(scene); });
        Scenes::ActiveSceneChanged().Connect([makeMain](Scene&, Scene& next) { makeMain(next); });
        // Scripts have one listener, which an assignment replaces, while native code can connect
        // any number to the signal. This connection forwards the signal to whichever script
        // listener is current.
        lightmapsChanged.Connect([this] { scriptsLightmapListener(); });
    }

    template <class Action>
    void ForEachManager(Action action) {
        // Runs over a copy, because an action may add or remove a manager. The test skips entries
        // whose manager is gone.
        for (const Ref<DS_SceneManager>& manager : std::vector(instances)) {
            if (manager) action(*manager);
        }
    }

    std::vector<Ref<DS_SceneManager>> instances;
    int loadRadius = 20;
    int maxVisibleLayer = 3;
    std::optional<std::vector<float>> levelDistances;
    Ref<Camera> viewCamera;
    bool isSimulateMode = false;
    LoadBudget budget;
    Signal<> lightmapsChanged;
    Callback<> scriptsLightmapListener;
};

void DS_SceneManager::Describe(TypeBuilder<DS_SceneManager>& type) {
    using Self = DS_SceneManager;
    type.Field("cullingSphereCount", &Self::cullingSphereCount, Stored | Scripted)
        .Field("levelDistances", &Self::levelDistances, Stored | Scripted)
        .Field("boundingDistances", &Self::boundingDistances, Stored | Scripted)
        .Field("scenePieces", &Self::scenePieces, Stored | Scripted)
        .Field("lightPieces", &Self::lightPieces, Stored | Scripted)
        .Field("ModificationValues", &Self::ModificationValues, Stored | Scripted)
        .Field("ModificationAssets", &Self::ModificationAssets, Stored | Scripted)
        .Field("IsLoading", &Self::m_IsLoading, Scripted)
        .Field("IsMainScene", &Self::m_IsMainScene, Scripted)
        .Field("LevelLoadingProgress", &Self::m_LevelLoadingProgress, Scripted)
        .Method("DoInit", &Self::DoInit, Scripted)
        .Method("UnInit", &Self::UnInit, Scripted)
        .Method("OnDestroy", &Self::UnInit, Scripted)
        .Method("UpdateSceneDebugInfo", [](Self&) {}, Scripted)
        .StaticField("DebugMode", &DebugMode, Scripted)
        .StaticField("IsCameraReady", &IsCameraReady, Scripted)
        .StaticField("RequiredLayerInLoading", &RequiredLayerInLoading, Scripted)
        .StaticField("AutoUnloadInstances", &AutoUnloadInstances, Scripted)
        .StaticField("LoadSpeedLimit", &LoadSpeedLimit, Scripted)
        .StaticProperty("Instances", &Instances, [](std::vector<Ref<Self>> all) { Instances() = std::move(all); }, Scripted)
        .StaticProperty("LoadRedius", &LoadRedius, &SetLoadRedius, Scripted)
        .StaticProperty("MaxVisibleLayer", &MaxVisibleLayer, &SetMaxVisibleLayer, Scripted)
        .StaticProperty("LevelDistances", &LevelDistances, &SetLevelDistances, Scripted)
        .StaticProperty("ViewCamera", &ViewCamera, &SetViewCamera, Scripted)
        .StaticProperty("IsSimulateMode", &IsSimulateMode, Scripted)
        .StaticProperty(
            "OnLightmapDataChanged", [] { return Shared::Get().scriptsLightmapListener; },
            [](Callback<> listener) { Shared::Get().scriptsLightmapListener = std::move(listener); }, Scripted);
}

std::vector<Ref<DS_SceneManager>>& DS_SceneManager::Instances() { return Shared::Get().instances; }
int DS_SceneManager::LoadRedius() { return Shared::Get().loadRadius; }

// An unchanged radius returns early and spares each manager the rebuilding of its visibility
// table.
void DS_SceneManager::SetLoadRedius(int radius) {
    if (std::exchange(Shared::Get().loadRadius, radius) == radius) return;
    Shared::Get().ForEachManager([](DS_SceneManager& manager) { manager.UpdateBoundingDistances(); });
}

int DS_SceneManager::MaxVisibleLayer() { return Shared::Get().maxVisibleLayer; }

void DS_SceneManager::SetMaxVisibleLayer(int layer) {
    if (std::exchange(Shared::Get().maxVisibleLayer, layer) == layer) return;
    // A manager that is still loading ignores this call and picks the new limit up in
    // `FinishLoading`.
    Shared::Get().ForEachManager([layer](DS_SceneManager& manager) { manager.UpdateBoundingSphereCount(layer, false); });
}

const std::optional<std::vector<float>>& DS_SceneManager::LevelDistances() { return Shared::Get().levelDistances; }

// An empty optional makes each manager return to the distances stored in its own scene.
void DS_SceneManager::SetLevelDistances(std::optional<std::vector<float>> distances) {
    if (distances == LevelDistances()) return;
    Shared::Get().levelDistances = std::move(distances);
    Shared::Get().ForEachManager([](DS_SceneManager& manager) { manager.UpdateBoundingDistances(); });
}

Ref<Camera> DS_SceneManager::ViewCamera() { return Shared::Get().viewCamera; }

void DS_SceneManager::SetViewCamera(Ref<Camera> camera) {
    if (std::exchange(Shared::Get().viewCamera, camera) == camera) return;
    Shared::Get().ForEachManager([](DS_SceneManager& manager) { manager.UpdateDistanceReferencePoint(); });
}

bool DS_SceneManager::IsSimulateMode() { return Shared::Get().isSimulateMode; }
void DS_SceneManager::EnterSimulateMode() { Shared::Get().isSimulateMode = true; }
Signal<>& DS_SceneManager::OnLightmapDataChanged() { return Shared::Get().lightmapsChanged; }
bool DS_SceneManager::DecreaseLoadChance() { return Shared::Get().budget.Take(); }

void DS_SceneManager::OnCreate() {
    // Each new manager switches the mode off for all of them, so `EnterSimulateMode` has to come
    // after the creation.
    Shared::Get().isSimulateMode = false;
    DoInit();
}

void DS_SceneManager::DoInit() {
    m_IsMainScene = true;
    // Scripts can call this again on a manager that is already listed, which must not enter it
    // twice.
    if (std::find(Instances().begin(), Instances().end(), this) == Instances().end()) Instances().emplace_back(this);
    // Dropped before the tables are rebuilt, so that no report can arrive with a sphere index of
    // the old description.
    m_CullingGroup.reset();
    AdoptDescription();
    m_LightmapSettingsDirty = true;

    // The other managers keep their camera until a new one is set.
    Shared::Get().viewCamera = nullptr;
    m_CullingGroup.emplace();
    m_CullingGroup->onStateChanged = [this](CullingChange change) {
        UpdateScenePiece(change.index, change.band, change.isVisible);
    };
    m_CullingGroup->SetSpheres(m_Spheres);
    // The bounds come before the count, because `UpdateBoundingSphereCount` reads the visibility
    // table to put the unwatched spheres beyond every band. Limit 0 watches just the first layer;
    // `UpdatePieces` raises it.
    UpdateBoundingDistances();
    UpdateBoundingSphereCount(0, false);
    UpdateDistanceReferencePoint();
}

// Rebuilds every table that depends on the description. A refused description is logged and leaves
// the lists empty, which `UpdatePieces` treats as a scene that has finished loading.
void DS_SceneManager::AdoptDescription() {
    m_Pieces.clear();
    m_LightPieces.clear();
    m_Spheres.clear();
    m_PieceOfSphere.clear();
    m_LayerBoundaries.assign(levelDistances.size() + 1, 0);
    if (const auto refusal = DescriptionRefusal(*this)) {
        Log::Error(*refusal);
    } else {
        m_Pieces = scenePieces;
        m_LightPieces = lightPieces;
    }

    // Sized before the slots are initialized, because `SetLightmap` drops an index beyond the end.
    m_LightmapDatas.resize(m_LightPieces.size());
    for (int index = 0; const auto& slot : m_LightPieces) slot->DoInit(*this, index++);

    for (const auto& piece : m_Pieces) {
        piece->DoInit(*this, static_cast<int>(m_Spheres.size()));
        for (const Vector4& sphere : piece->spheres) m_Spheres.push_back({Vector3(sphere), sphere.w});
        // Fills only the entries that this piece has just added: pieces 0 and 1 with two spheres
        // and one give 0, 0, 1. `UpdateScenePiece` uses the entry as a position in `m_Pieces`, so
        // `pieceIndex` must equal that position.
        m_PieceOfSphere.resize(m_Spheres.size(), piece->pieceIndex);
        m_LayerBoundaries[piece->layerIndex] = piece->pieceIndex;
    }
    // A layer without pieces takes over the boundary of the layer before it: 4, 0, 9 becomes 4, 4,
    // 9. Otherwise a limit at the empty layer would cut off the layers below it.
    for (size_t layer = 1; layer < m_LayerBoundaries.size(); ++layer) {
        m_LayerBoundaries[layer] = std::max(m_LayerBoundaries[layer], m_LayerBoundaries[layer - 1]);
    }
}

void DS_SceneManager::UnInit() {
    // Scripts reach this both as "UnInit" and as "OnDestroy", and only the first call may release.
    // The flag also stops the loops that may be running further up the call stack.
    if (std::exchange(m_UnInited, true)) return;
    m_CullingGroup.reset();
    std::erase(Instances(), this);
    m_LevelLoadingProgress = 1;

    // Copies, since releasing deactivates objects, whose handlers may reach this manager.
    for (const auto& slot : std::vector(m_LightPieces)) slot->UnInit();
    for (const auto& piece : std::vector(m_Pieces)) piece->UnInit();
    for (const PropertyModificationAsset& record : std::vector(ModificationAssets)) {
        if (record.value) record.value->UnInit();
    }
}

// Layer 0 is exempt from the layer limit. A piece that is out of view still counts as present
// within the load radius, so turning the camera does not unload what is near.
bool DS_SceneManager::IsPresent(int layer, int band, bool visible) const {
    if (!m_Visibility.IsEligible(layer, band) || (layer > 0 && layer > VisibleLayer())) return false;
    return visible || m_Visibility.IsWithinLoadRadius(band);
}

// Changes only this manager's list; `StepStreaming` publishes the list when the dirty flag is set.
void DS_SceneManager::SetLightmap(int index, Lightmap lightmap) {
    if (index < std::ssize(m_LightmapDatas)) m_LightmapDatas[index] = std::move(lightmap);
}

void DS_SceneManager::OnMainSceneChanged(const Scene& scene) {
    // Becoming the main scene also marks the lightmaps for publishing, since another scene's may
    // be in place. A manager that is not main neither culls nor streams.
    m_LightmapSettingsDirty = m_IsMainScene = Owner().GetScene().get() == &scene;
    if (m_CullingGroup) m_CullingGroup->enabled = m_IsMainScene;
}

void DS_SceneManager::UpdateBoundingDistances() {
    m_Visibility = VisibilityTable(LevelDistances().value_or(levelDistances), levelDistances.size(),
                                   static_cast<float>(LoadRedius()));
    boundingDistances = m_Visibility.Bounds();
    if (m_CullingGroup) m_CullingGroup->SetBandBounds(boundingDistances);
}

// Gives the index of the last piece up to and including the layer. A layer outside the range
// counts as the nearest valid one.
int DS_SceneManager::LayerBoundary(int layer) const {
    return m_LayerBoundaries[Clamp(layer, 0, static_cast<int>(m_LayerBoundaries.size()) - 1)];
}

// Spheres past the watched ones get no more reports from the group, so they are declared hidden
// and beyond all bands here; their pieces would otherwise keep their last state. With 10 spheres
// and a boundary piece ending at 6, that concerns spheres 6 to 9.
void DS_SceneManager::UpdateBoundingSphereCount(int layerLimit, bool ignoreLoading) {
    if (!m_CullingGroup || m_Pieces.empty() || (m_IsLoading && !ignoreLoading)) return;

    const int watched = m_Pieces[LayerBoundary(layerLimit)]->SphereEnd();
    m_CullingGroup->SetSphereCount(watched);
    for (int sphere = watched; sphere < std::ssize(m_Spheres) && !m_UnInited; ++sphere) {
        UpdateScenePiece(sphere, m_Visibility.BandBeyondAll(), false);
    }
}

void DS_SceneManager::UpdateDistanceReferencePoint() {
    if (!m_CullingGroup) return;
    m_CullingGroup->targetCamera = ViewCamera();
    // Without a camera the last distance reference stays in place.
    if (ViewCamera()) m_CullingGroup->distanceReference = ViewCamera()->GetTransform();
}

void DS_SceneManager::UpdateScenePiece(int sphereIndex, int band, bool visible) {
    const std::shared_ptr<DS_ScenePiece> piece = m_Pieces[m_PieceOfSphere[sphereIndex]];
    if (!piece->UpdateVisibleState(*this, sphereIndex, band, visible)) return;
    MarkDirty(piece->pieceIndex);
    // The parent is marked too, as it may be idle and outside the window, where nothing would
    // advance it.
    if (const auto& parent = piece->virtualParent.parentLink) MarkDirty(parent->pieceIndex);
}

// The window is one range, so marking 9 while it spans 3 to 5 widens it to 3 to 9. Idle pieces in
// between cost only a check.
void DS_SceneManager::MarkDirty(int pieceIndex) {
    m_MinDirtyIndex = std::min(m_MinDirtyIndex, pieceIndex);
    m_MaxDirtyIndex = std::max(m_MaxDirtyIndex, pieceIndex);
}

// Loading covers the layers up to `RequiredLayerInLoading`; the rest follow in `FinishLoading`.
// The flag is set first, and the count is therefore forced past the check for loading.
Routine DS_SceneManager::UpdatePieces() {
    m_IsLoading = true;
    UpdateBoundingSphereCount(RequiredLayerInLoading, true);
    if (m_Pieces.empty()) FinishLoading();
    co_await Until([] { return IsCameraReady; });

    const int loadingTarget = LayerBoundary(RequiredLayerInLoading);
    while (!m_UnInited) {
        if (m_IsMainScene) StepStreaming(loadingTarget);
        co_await NextFrame();
    }
}

void DS_SceneManager::StepStreaming(int loadingTarget) {
    if (std::exchange(m_LightmapSettingsDirty, false)) {
        SceneLighting::Current().lightmaps = m_LightmapDatas;
        OnLightmapDataChanged().Fire();
    }
    const Ref<Camera> camera = ViewCamera();
    if (!camera || !camera->IsActiveAndEnabled()) {
        // Adopts the main camera and leaves the streaming to the next frame.
        if (Camera* main = Camera::Main()) SetViewCamera(main);
        return;
    }
    // Before the first report no piece has work, and the scene would seem to have loaded.
    if (m_CullingGroup && !std::exchange(m_HasCulled, true)) m_CullingGroup->Update(*camera);

    if (m_MinDirtyIndex <= m_MaxDirtyIndex) AdvanceDirtyWindow();
    // Advancing a piece can end in `UnInit`, after which the progress must stay at 1.
    if (!m_IsLoading || m_UnInited) return;
    if (m_MinDirtyIndex > m_MaxDirtyIndex) return FinishLoading();
    // Pieces outside the window count as done. With a target of 100 and a window of 30 to 80 that
    // is 20 + 30, a progress of 0.5.
    const int done = std::max(loadingTarget - m_MaxDirtyIndex, 0) + m_MinDirtyIndex;
    m_LevelLoadingProgress = loadingTarget > 0 ? Clamp01(static_cast<float>(done) / loadingTarget) : 0;
}

// Trims finished pieces off both ends, then advances those strictly between, as the trimming has
// already advanced the two ends. If 3, 4 and 8 are idle in a window of 3 to 8, it shrinks to 5 to
// 7 and the last loop handles 6. The budget is refilled first, for the loads that these pieces
// start.
void DS_SceneManager::AdvanceDirtyWindow() {
    Shared::Get().budget.Refill(m_IsLoading, LoadSpeedLimit);
    while (m_MinDirtyIndex <= m_MaxDirtyIndex && !AdvancePiece(m_MinDirtyIndex)) ++m_MinDirtyIndex;
    while (m_MinDirtyIndex <= m_MaxDirtyIndex && !AdvancePiece(m_MaxDirtyIndex)) --m_MaxDirtyIndex;
    for (int index = m_MinDirtyIndex + 1; index < m_MaxDirtyIndex; ++index) AdvancePiece(index);
}

bool DS_SceneManager::AdvancePiece(int pieceIndex) {
    // The window may still hold indexes from before a new `DoInit` with fewer pieces, hence the
    // check of the range.
    if (m_UnInited || pieceIndex >= std::ssize(m_Pieces) || m_Pieces[pieceIndex]->IsIdle()) return false;
    // Holds the piece by a copy of its pointer, since advancing it may run code that rebuilds
    // `m_Pieces`.
    return std::shared_ptr(m_Pieces[pieceIndex])->KeepWaiting();
}

void DS_SceneManager::FinishLoading() {
    m_LevelLoadingProgress = 1;
    m_IsLoading = false;
    // Opens the remaining visible layers only now. The pieces that this marks dirty stream under
    // the adaptive budget and do not lower the progress again.
    UpdateBoundingSphereCount(MaxVisibleLayer(), true);
}

}  // namespace noxa
