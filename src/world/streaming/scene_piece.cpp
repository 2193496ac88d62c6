/*
 * Carries one piece of scenery from a report on its spheres to an active object and back. Reports
 * enter at UpdateVisibleState, which counts the spheres that are present; when that count leaves
 * zero or returns to it, SetVisible starts a load or, if hidden pieces are to unload, an unload.
 * Each load step answers with the step to run next, or with itself to go on waiting. A parent
 * piece loads before its children and counts the visible ones, so that its object stays active for
 * them.
 */
#include "world/streaming/scene_piece.h"

#include "engine/scene/scene.h"
#include "world/streaming/scene_manager.h"

namespace noxa {
namespace {

/// The small things of the layers above this one download with another priority.
constexpr int kLastPlainLayer = 2;
constexpr int kDetailLoadWeight = 2;

}  // namespace

// The parentLink is left out because DoInit works it out from pieceIndex.
void DS_VirtualParent::Describe(TypeBuilder<DS_VirtualParent>& type) {
    type.Field("pieceIndex", &DS_VirtualParent::pieceIndex, Stored)
        .Field("pathInParent", &DS_VirtualParent::pathInParent, Stored)
        .Field("parentTrans", &DS_VirtualParent::parentTrans, Stored);
}

// The manager's list of pieces must be filled before this runs, as the parent is looked up by its
// place there.
void DS_VirtualParent::DoInit(const DS_SceneManager& manager) {
    const bool inRange = pieceIndex >= 0 && pieceIndex < std::ssize(manager.scenePieces);
    parentLink = inRange ? manager.scenePieces[pieceIndex] : nullptr;
}

void DS_VirtualParent::BindChild(SceneObject* instance) const {
    if (!instance) return;
    SceneObject* parent = parentLink ? parentLink->GetObject() : nullptr;
    // The scene transform also serves when there is a parent piece but it has no object, as after
    // its asset failed.
    Transform* attachment = parent ? parent->GetTransform().Find(pathInParent) : parentTrans.Get();
    RunLogged([&] { instance->GetTransform().SetParent(attachment, false); }, "Attaching a streamed piece");
}

void DS_ScenePiece::Describe(TypeBuilder<DS_ScenePiece>& type) {
    type.Field("pieceIndex", &DS_ScenePiece::pieceIndex, Stored)
        .Field("layerIndex", &DS_ScenePiece::layerIndex, Stored)
        .Field("spheres", &DS_ScenePiece::spheres, Stored)
        .Field("virtualAsset", &DS_ScenePiece::virtualAsset, Stored)
        .Field("lightMapData", &DS_ScenePiece::lightMapData, Stored)
        .Field("virtualParent", &DS_ScenePiece::virtualParent, Stored)
        .Field("modifications", &DS_ScenePiece::modifications, Stored)
        .Method("ToString", &DS_ScenePiece::ToString, Scripted);
}

// Steps return a value of the Step enum as the place of the next one, so this order must match the
// enum.
const DS_ScenePiece::OperationStep DS_ScenePiece::kLoadSteps[] = {
    &DS_ScenePiece::RequestParent, &DS_ScenePiece::AwaitParent, &DS_ScenePiece::AwaitAsset,
    &DS_ScenePiece::AwaitModifications, &DS_ScenePiece::AwaitLightmaps};
const DS_ScenePiece::OperationStep DS_ScenePiece::kUnloadSteps[] = {&DS_ScenePiece::Release};
const DS_ScenePiece::Rules DS_ScenePiece::kRules{.DoloadSteps = kLoadSteps,
                                                 .UnloadSteps = kUnloadSteps,
                                                 .UseRefCountCheck = true,
                                                 .UseOperationCache = true,
                                                 .DelayUnloadTime = 3};

void DS_ScenePiece::DoInit(DS_SceneManager& manager, int baseIndex) {
    // Layer 3 is the first to get the weight of 2; layer 2 still gets 0.
    if (virtualAsset) virtualAsset->LoadWeight = layerIndex > kLastPlainLayer ? kDetailLoadWeight : 0;
    lightMapData.DoInit(manager);
    virtualParent.DoInit(manager);
    modifications.DoInit(manager);
    m_SceneManager = manager;
    m_BaseIndex = baseIndex;
    // A second initialisation keeps the verdicts, which the count of references goes by.
    m_VisibleStates.resize(spheres.size());
}

void DS_ScenePiece::UnInit() {
    if (virtualAsset) virtualAsset->UnInit();
}

bool DS_ScenePiece::UpdateVisibleState(const DS_SceneManager& manager, int sphereIndex, int band, bool visible) {
    // An index below the base wraps round to a huge value, so one comparison refuses both sides:
    // with a base of 10 and 3 spheres, 12 gives 2 and passes, while 9 and 13 are refused.
    const size_t own = sphereIndex - m_BaseIndex;
    if (m_CurrState == DS_LoadState::FAILED || own >= m_VisibleStates.size()) return false;

    const bool present = manager.IsPresent(layerIndex, band, visible);
    if (present == m_VisibleStates[own]) return false;
    m_VisibleStates[own] = present;
    // Only a changed verdict gets here, which keeps the count exact. With two spheres it may go 0,
    // 1, 2, 1, 0, and only the first and the last of these moves change whether the piece is
    // visible.
    m_VisibleReference += present ? 1 : -1;
    SetVisible(m_VisibleReference > 0, manager);
    return true;
}

void DS_ScenePiece::SetVisible(bool visible, const DS_SceneManager& manager) {
    if (std::exchange(m_CurrentVisible, visible) == visible) return;

    if (SceneObject* object = GetObject()) object->SetActive(IsWanted());
    if (IsWanted()) {
        StartDoload();
    } else if (DS_SceneManager::AutoUnloadInstances) {
        // The flag waives the unload delay in simulate mode and while the scene is loading.
        StartUnload(nullptr, DS_SceneManager::IsSimulateMode() || manager.m_IsLoading);
    }
    if (const auto& parent = virtualParent.parentLink) {
        parent->m_VisibleChildren += visible ? 1 : -1;
        // A child hangs inside its parent's object, which must be active for as long as either is wanted.
        if (SceneObject* object = parent->GetObject()) object->SetActive(parent->IsWanted());
    }
}

// A piece without an asset ends as FAILED, after which UpdateVisibleState ignores its spheres. The
// load asked of the parent here is matched by the unload in Release.
int8_t DS_ScenePiece::RequestParent() {
    if (!virtualAsset) return EndAs(DS_LoadState::FAILED);
    if (virtualParent.parentLink) virtualParent.parentLink->StartDoload();
    return kAwaitParent;
}

int8_t DS_ScenePiece::AwaitParent() {
    // BindChild looks inside the parent's object, so the piece's own asset is not requested before
    // the parent has finished.
    if (virtualParent.parentLink && virtualParent.parentLink->KeepWaiting()) return kAwaitParent;
    virtualAsset->StartDoload();
    return kAwaitAsset;
}

int8_t DS_ScenePiece::AwaitAsset() {
    if (virtualAsset->KeepWaiting()) return kAwaitAsset;
    // A failure is logged and does not stop the sequence: BindChild returns at once without an
    // object, and the remaining steps still lead to LOADED.
    if (virtualAsset->CurrState() == DS_LoadState::FAILED) ReportFailedAsset();
    virtualParent.BindChild(GetObject());
    modifications.StartDoload(GetObject());
    return kAwaitModifications;
}

/// The loader's own lines name only the bundle and the asset.
void DS_ScenePiece::ReportFailedAsset() const {
    const DS_VirtualAsset& asset = *virtualAsset;
    std::string scene = "a streamed scene";
    if (m_SceneManager) {
        const auto owner = m_SceneManager->Owner().GetScene();
        scene = Format("the scene {0}, {1}", owner ? owner->Name() : "", m_SceneManager->Place());
    }
    const std::string name = asset.bundleName.empty()
                                 ? asset.ToString()
                                 : Format("\"{0}\" of the bundle {1}", asset.assetName, asset.bundleName);
    Log::Error("In {0}: piece {1} on layer {2} stays empty, for its asset {3} did not load", scene, pieceIndex,
               layerIndex, name);
}

int8_t DS_ScenePiece::AwaitModifications() {
    if (modifications.KeepWaiting()) return kAwaitModifications;
    lightMapData.StartDoload(GetObject());
    return kAwaitLightmaps;
}

int8_t DS_ScenePiece::AwaitLightmaps() {
    if (lightMapData.KeepWaiting()) return kAwaitLightmaps;
    // The piece may have been hidden or shown during the load, so the present state decides, not
    // the one that started it.
    if (SceneObject* object = GetObject()) object->SetActive(IsWanted());
    return EndAs(DS_LoadState::LOADED);
}

// Modifications and lightmaps are handed the object first, since unloading the asset may destroy
// it. The parent comes last because the object hangs inside it.
int8_t DS_ScenePiece::Release() {
    modifications.StartUnload(GetObject());
    lightMapData.StartUnload(GetObject());
    virtualAsset->StartUnload();
    if (virtualParent.parentLink) virtualParent.parentLink->StartUnload();
    return EndAs(DS_LoadState::UNLOAD);
}

}  // namespace noxa
