#pragma once

#include <deque>

#include "engine/reflect/function.h"
#include "ui/hud/hud_base.h"

namespace noxa {

/// The markers of one kind.
struct HudSingleCatch {
    static void Describe(TypeBuilder<HudSingleCatch>& type);

    /// The one that was returned longest ago, or a new and inactive one; null without a template.
    HudBase* Take();

    Ref<HudBase> markerTemplate;
    std::vector<Ref<HudBase>> inUse;
    std::deque<Ref<HudBase>> free;
};

/// The kinds of one main type, by sub type.
struct HudCatchList {
    static void Describe(TypeBuilder<HudCatchList>& type);

    bool NeedSyncCamera = false;  ///< Whether markers in use follow a change of the controller's camera.
    std::vector<HudSingleCatch> list;
};

/// Hands out markers from pools, and takes them back. It never destroys one, and copes when something else does.
class HudController final : public Component {
public:
    static void Describe(TypeBuilder<HudController>& type);

    /// Calls `callBack(mainType, subType, marker, param)` inside the call, unless there is no such kind. The marker
    /// draws nothing until the next frame. False for a main type that does not exist.
    bool CreateStruct(int mainType, int subType, Function callBack, Value param);
    /// False, and nothing happens, unless the marker is of that kind.
    bool RemoveStruct(int mainType, int subType, Ref<HudBase> marker);
    /// The same by the marker's `Tag`.
    bool RemoveTagged(Ref<HudBase> marker);

    Camera* GameCamera() const;
    void SetGameCamera(Ref<Camera> camera);

    Ref<Transform> DefaultBindParent;  ///< Where new and returned markers wait.
    int CoroutineCount = 0;            ///< The markers that were asked for in the last two frames.
    std::vector<HudCatchList> HudMainTypeList;

private:
    HudSingleCatch* FindKind(int mainType, int subType);
    Routine SetUp(int mainType, int subType, Function callBack, Value param);
    void Park(HudBase& marker);

    Ref<Camera> m_GameCamera;
};

}  // namespace noxa
