#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/bundle.h"
#include "resources/data/manifest.h"
#include "resources/download/download_package.h"
#include "resources/scheduling/awaitables.h"

namespace noxa {

class GP_Request;

/// One bundle file with the count of its holders. It opens when the first comes, once a pending background download
/// has delivered the file, and closes some frames after the last has gone. One that fails stays failed until the
/// loader is reset.
class GP_Bundle final : public GP_YieldInstruction {
public:
    void Init(const GP_Manifest::BundleItem& bundleItem);

    /// These two answer whether the bundle now has to be stepped. `weight` becomes the priority of its download.
    bool IncreaseReference(int weight);
    bool DecreaseReference();

    /// One step; true if it wants another.
    bool MoveNext() override;
    /// It is neither opening nor waiting to close.
    bool IsDone() override { return !InUpdateList; }
    /// Opens it inside the call. False if it has to wait for its download, or for a fetch that is under way.
    bool OpenNow();
    /// Closes it but keeps what was loaded from it, and retires it: its remaining holders count for nothing.
    void Reset();

    int references = 0;
    uint32_t crc = 0;
    /// Its path below "res", and that path in each of the three places; empty where there is no such place.
    std::string fullName;
    std::string cachePath;
    std::string localPath;
    std::string microPath;
    Ref<Bundle> AssetBundle;
    std::vector<std::shared_ptr<GP_Bundle>> dependencies;
    /// The download that was pending when the bundle was made.
    std::shared_ptr<GP_BackDownloadRequest> backDownloadRequest;
    /// The frame in which the last holder let go.
    int UnloadStartTime = 0;
    bool InUpdateList = false;
    /// The next fetch skips the writable cache.
    bool ignoreCache = false;

private:
    bool IsManaged() const;
    bool IsWaitingForDownload();
    std::shared_ptr<GP_Request> StartFetch(bool asyncRequest);
    /// Answers whether the fetch goes on.
    bool StepFetch();
    void OnDoload(const GP_Request& request);
    void OnUnload();

    std::shared_ptr<GP_Request> m_Request;
    bool m_Retired = false;
};

/// Owns every bundle that the client opens, one for each bundle id. Requests only change counts; opening and closing
/// happen in `Update`. Main thread only.
class GP_Bundles {
public:
    using Handle = std::shared_ptr<GP_Bundle>;
    using BundleItem = GP_Manifest::BundleItem;

    /// Where bundles come from. Each folder is empty or ends with "/".
    struct Sources {
        std::string LocalFolder;
        std::string CacheFolder;
        std::string MicroUrl;
        std::string DefaultVariant;
        std::string CurrentVariant;
    };

    /// Reads the manifest. A missing one is only logged; a damaged one in the data folder gives way to the package's,
    /// and one that nothing can replace leaves the manifest empty.
    static Task<> InitializeAsync(std::string localFolder, std::string cacheFolder, std::string defaultVariant,
                                  std::string currentVariant, std::string remoteUrl, bool ignoreCache = false);
    /// Waits until no bundle is in motion, drops them all and reads the manifest again.
    static Task<> ResetAsync();
    static void Update();

    static Sources& GetSources();
    static GP_Manifest& Manifest();
    /// False, after an error line and with an empty manifest, for bytes that cannot be parsed.
    static bool LoadManifest(ByteSpan bytes);
    /// The record of the bundle that holds an asset; for an unknown one the invalid record, after an error line.
    static const BundleItem& Remap(std::string_view bundleName, std::string_view assetName);
    static bool HasBundle(std::string_view bundleName, std::string_view assetName);
    /// Never null: all invalid records share one bundle, which fails to open.
    static Handle FindBundle(const BundleItem& bundleItem);

    /// Adds a holder to the bundle and to its own dependencies, but not to theirs. Without `asyncRequest` it opens
    /// inside the call those that it can.
    static Handle Doload(const BundleItem& bundleItem, bool asyncRequest, int weight = 0, bool ignoreCache = false);
    static void Unload(const Handle& bundle);

    /// 0 while a level is loading.
    static int UnloadDelayFrame();
    /// A bundle that was released in this frame or earlier is due to close.
    static int UnloadFrameCount();

    /// The fetches in flight, of which the setting `MaxABLoadingNum` allows only so many.
    static int LoadingABNum();
    static bool IncreaseLoadingBundleNumber();
    static bool DecreaseLoadingBundleNumber();

    /// By cache path.
    static std::map<std::string, Handle> GetAllBundles();
    static const std::vector<Handle>& GetUpdateList();
};

}  // namespace noxa
