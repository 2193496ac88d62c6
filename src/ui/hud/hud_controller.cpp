/*
 * Hands out world markers by main type and sub type, and takes them back for reuse. Each kind
 * keeps a queue of free markers and a list of those in use, and instantiates its template only
 * when none is free. A request starts a routine that parks the marker hidden, lets the caller's
 * callback set it up, and shows it a frame later. Removal deactivates the marker and parks it
 * again under the controller's default parent.
 */
#include "ui/hud/hud_controller.h"

#include "engine/core/log.h"
#include "engine/core/scope_exit.h"
#include "engine/core/waits.h"
#include "engine/gfx/cameras/camera.h"
#include "engine/scene/template.h"

namespace noxa {

void HudSingleCatch::Describe(TypeBuilder<HudSingleCatch>& type) {
    type.Field("template", &HudSingleCatch::markerTemplate, Stored);
}

HudBase* HudSingleCatch::Take() {
    if (!markerTemplate) return nullptr;
    // A marker bound to another object dies with that object and leaves an empty reference behind,
    // which must not be handed out.
    std::erase(inUse, nullptr);
    std::erase(free, nullptr);
    if (free.empty()) free.emplace_back(InstantiateInactive(markerTemplate->Owner()).GetComponent<HudBase>());
    inUse.push_back(free.front());
    free.pop_front();
    return inUse.back().Get();
}

void HudCatchList::Describe(TypeBuilder<HudCatchList>& type) {
    type.Field("NeedSyncCamera", &HudCatchList::NeedSyncCamera, Stored).Field("list", &HudCatchList::list, Stored);
}

void HudController::Describe(TypeBuilder<HudController>& type) {
    using Self = HudController;
    type.Field("DefaultBindParent", &Self::DefaultBindParent, Stored | Scripted)
        .Field("HudMainTypeList", &Self::HudMainTypeList, Stored)
        .Field("CoroutineCount", &Self::CoroutineCount, Scripted)
        .Property("GameCamera", &Self::GameCamera, &Self::SetGameCamera, Scripted)
        .Method("CreateStruct", &Self::CreateStruct, Scripted)
        .Defaults(Value())
        .Method("RemoveStruct", &Self::RemoveStruct, Scripted)
        .Method("RemoveStruct", &Self::RemoveTagged, Scripted);
}

// Only the main type is checked here. An unknown sub type still gives true, and the routine then
// logs a warning without calling back.
bool HudController::CreateStruct(int mainType, int subType, Function callBack, Value param) {
    if (mainType < 0 || mainType >= std::ssize(HudMainTypeList)) return false;
    StartRoutine(SetUp(mainType, subType, std::move(callBack), std::move(param)));
    return true;
}

Routine HudController::SetUp(int mainType, int subType, Function callBack, Value param) {
    HudSingleCatch* kind = FindKind(mainType, subType);
    const Ref<HudBase> marker = kind ? kind->Take() : nullptr;
    if (!marker) {
        Log::Warning("{0} has no marker of kind ({1}, {2})", Place(), mainType, subType);
        co_return;
    }
    ++CoroutineCount;
    // The count drops however the routine ends, unless the controller itself is gone by then.
    const ScopeExit count([self = Ref(this)] {
        if (self) --self->CoroutineCount;
    });

    // The number tells one use of a marker from the next. If it is removed and handed out again
    // during the wait, say going from 3 to 4, the older routine finds 4 and leaves the showing to
    // the newer one.
    const uint32_t use = ++marker->m_Uses;
    marker->Controller = this;
    marker->SetGameCamera(m_GameCamera);
    marker->Tag = {mainType, subType};
    Park(*marker);
    // Hiding comes before activation, so the marker is not seen before the callback has set it up.
    marker->SetShown(false);
    marker->Owner().SetActive(true);
    RunLogged([&] { callBack(mainType, subType, marker, param); });

    co_await NextFrame();
    if (marker && marker->m_Uses == use) marker->SetShown(true);
    co_await NextFrame();
}

bool HudController::RemoveStruct(int mainType, int subType, Ref<HudBase> marker) {
    HudSingleCatch* kind = FindKind(mainType, subType);
    if (!marker || !kind) return false;
    // Removing a marker twice still gives true, but it joins the free queue only once; otherwise
    // two users could get the same one.
    if (std::erase(kind->inUse, marker) == 0) return std::ranges::count(kind->free, marker) > 0;
    kind->free.push_back(marker);
    marker->Owner().SetActive(false);
    // The marker is tested again because deactivating it can run other code. Parking takes it off
    // the object it was bound to, so it no longer dies with that object.
    if (marker) Park(*marker);
    return true;
}

bool HudController::RemoveTagged(Ref<HudBase> marker) {
    // A marker that was never handed out has no tag, so the result is false.
    return marker && marker->Tag.size() == 2 && RemoveStruct(marker->Tag[0], marker->Tag[1], marker);
}

Camera* HudController::GameCamera() const {
    return m_GameCamera.Get();
}

void HudController::SetGameCamera(Ref<Camera> camera) {
    if (!Assign(m_GameCamera, camera)) return;
    for (const HudCatchList& mainType : HudMainTypeList) {
        // Markers of other main types keep the camera they got when they were handed out. Free
        // markers are left out, as they get the current one at their next use.
        if (!mainType.NeedSyncCamera) continue;
        for (const HudSingleCatch& kind : mainType.list) {
            for (const Ref<HudBase>& marker : kind.inUse) {
                if (marker) marker->SetGameCamera(camera);
            }
        }
    }
}

HudSingleCatch* HudController::FindKind(int mainType, int subType) {
    if (mainType < 0 || mainType >= std::ssize(HudMainTypeList)) return nullptr;
    std::vector<HudSingleCatch>& kinds = HudMainTypeList[mainType].list;
    return subType >= 0 && subType < std::ssize(kinds) ? &kinds[subType] : nullptr;
}

void HudController::Park(HudBase& marker) {
    marker.Bind(DefaultBindParent ? *DefaultBindParent : GetTransform(), {}, {}, Vector3(1));
}

}  // namespace noxa
