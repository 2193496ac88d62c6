#pragma once

#include <memory>

#include "engine/core/service.h"
#include "engine/core/signal.h"

namespace noxa {

class GP_VersionHandle;

/// What the framework needs of the launcher, which fills it in and forwards its own members of these names here.
struct LaunchState {
    static LaunchState& Get() { return Service<LaunchState>(); }

    /// The launcher has handed over.
    bool IsInGame = false;
    /// This build is the one that a store is reviewing.
    bool IsSubmitMode = false;
    /// Null until it is loaded.
    std::shared_ptr<GP_VersionHandle> ServerVersion;

    /// Fires just before the scripts' "InitGame": the launcher raises its report point `BeginUpdateLua`.
    Signal<> beginUpdateLua;
};

}  // namespace noxa
