#pragma once

#include "engine/core/task.h"

namespace noxa {

/// Starts, resets and steps the loader of bundles, assets and instances. Its settings are `LoaderSettings`.
class GP_ResourceManager {
public:
    /// The first call reads the manifest, from the package if `ignoreCache`. Every later call is a reset onto new
    /// files, with the folders and variants of the first: it lets pending work drain, so `Update` must go on, and
    /// keeps the objects that are loaded. A reset that fails leaves `IsLoadingLevel` on.
    static Task<> Init(bool ignoreCache = false);
    /// Once a frame. Work passes from bundles to assets to instances within one call.
    static void Update();
};

}  // namespace noxa
