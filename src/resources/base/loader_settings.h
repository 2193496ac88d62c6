#pragma once

#include <memory>
#include <string>

#include "engine/core/service.h"
#include "engine/core/signal.h"

namespace noxa {

class GP_FileListHandle;

/// What the resource system needs of the launcher. The launcher fills it in and forwards its own members of the same
/// names here; without a launcher the defaults are those of a device. Main thread only.
struct LoaderSettings {
    static LoaderSettings& Get() { return Service<LoaderSettings>(); }

    /// The launcher's language, such as "eng". It is kept in the preferences, and is empty until it is first chosen.
    static std::string LangsCode();
    static void SetLangsCode(const std::string& code);

    /// Bundles are not used, and every load ends at once without an asset.
    bool SimulateMode = false;
    /// While it is on, released bundles close in the next step.
    bool IsLoadingLevel = false;
    bool AssetBundleAsyncMode = true;
    /// Frames between a bundle's last release and its unload.
    int bundleUnloadDelayFrame = 3000;
    /// How many bundles may be opening at once.
    int MaxABLoadingNum = 300;
    float DefaultTimeSlice = 0.01f;
    bool AutoCaculateTimeSlice = true;
    /// Every asset request writes a line to the record file.
    bool RecordBundles = false;

    /// The endings of bundle files, with their dot.
    std::string CurrentVariant = ".chs";
    std::string DefaultVariant = ".chs";

    /// The list of the installed files, which the launcher and the background downloader share.
    std::shared_ptr<GP_FileListHandle> CacheFileList;

    /// The launcher screen fires it for its debug text; each listener appends its line.
    Signal<std::string&> OnUpdateDebugInfoEvent;
};

}  // namespace noxa
