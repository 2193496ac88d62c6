/*
 * Opens and closes bundle files by the count of their holders. Doload finds the bundle of a
 * manifest record, adds a holder to its direct dependencies and to itself, and lists those that
 * still have to open; Unload takes the holders away and lists those that are to close. Update then
 * steps the listed bundles: one with holders waits for its download, takes a loading slot and
 * fetches, and one without them closes after a delay. InitializeAsync has to come first, because a
 * new bundle copies its paths and dependencies from the sources and the manifest.
 */
#include "resources/loader/bundles.h"

#include "engine/core/log.h"
#include "engine/scene/application.h"
#include "resources/base/loader_settings.h"
#include "resources/base/patcher_log.h"
#include "resources/base/patcher_pools.h"
#include "resources/base/patcher_util.h"
#include "resources/data/file_handle.h"
#include "resources/download/back_download.h"
#include "resources/download/request.h"
#include "resources/scheduling/cached_awaiters.h"

namespace noxa {
namespace {

struct BundleList {
    /// Bundles may depend on each other in a circle.
    ~BundleList() {
        for (const auto& [id, bundle] : cachedBundles) bundle->dependencies.clear();
    }

    GP_Bundles::Sources sources;
    std::unique_ptr<GP_Manifest> manifest = std::make_unique<GP_Manifest>();
    // Closed bundles stay here and can open again; only a reset empties the map.
    std::unordered_map<int, GP_Bundles::Handle> cachedBundles;
    std::vector<GP_Bundles::Handle> updateList;
    int loadingCount = 0;
    // The current frame less the delay, set anew at the start of each Update.
    int unloadFrameCount = 0;
};

// Makes the path end in exactly one slash: "res//" becomes "res/". An empty path stays empty,
// which PathIn takes to mean that there is no such place.
std::string AsFolder(std::string path) {
    return path.empty() ? path : path.erase(path.find_last_not_of('/') + 1) + "/";
}

std::string PathIn(const std::string& folder, const std::string& name) { return folder.empty() ? folder : folder + name; }

// The flag keeps a bundle from being listed twice, and is also what IsDone reads, so assets wait
// for as long as it is set.
void AddUpdateItem(const GP_Bundles::Handle& bundle) {
    if (!std::exchange(bundle->InUpdateList, true)) Service<BundleList>().updateList.push_back(bundle);
}

}  // namespace

void GP_Bundle::Init(const GP_Manifest::BundleItem& bundleItem) {
    // An invalid record leaves the name, the paths and the dependencies empty.
    if (!bundleItem.IsValid()) return;
    const GP_Bundles::Sources& sources = GP_Bundles::GetSources();
    fullName = bundleItem.BundlePath();
    crc = bundleItem.BundleCrc;
    cachePath = PathIn(sources.CacheFolder, fullName);
    localPath = PathIn(sources.LocalFolder, fullName);
    microPath = PathIn(sources.MicroUrl, fullName);
    backDownloadRequest = GP_BackDownload::GetDownloadRequest(fullName);
    for (const auto* item : bundleItem.GetDependentItems()) dependencies.push_back(GP_Bundles::FindBundle(*item));
}

bool GP_Bundle::IncreaseReference(int weight) {
    // The count goes up even for a bundle that failed or is simulated, so that each later release
    // has its match. Only the first holder gets further; for the others the bundle is already open
    // or listed.
    if (references++ != 0 || !IsManaged()) return false;
    GP_BackDownload::SetPriority(backDownloadRequest, weight);
    // A bundle still waiting to close is open, so it needs no fetch; its next step sees the new
    // holder and leaves the list.
    return !AssetBundle;
}

bool GP_Bundle::DecreaseReference() {
    // Reset has already set the count to 0, and late releases by the old holders would take it
    // below that.
    if (m_Retired) return false;
    if (--references < 0) GP_Debug::LogError("Bundle:{0} References = {1}", fullName, references);
    if (references != 0 || !IsManaged()) return false;
    UnloadStartTime = Time::FrameCount();
    return true;
}

bool GP_Bundle::MoveNext() {
    // A fetch under way is followed to its end whatever the count, because StepFetch gives back
    // its loading slot.
    if (m_Request) return StepFetch();
    if (references <= 0) {
        // With a delay of 30, a bundle released in frame 100 still waits in frame 129, where the
        // limit is 99, and closes in frame 130, where it is 100.
        if (GP_Bundles::UnloadFrameCount() < UnloadStartTime) return true;
        OnUnload();
        return false;
    }
    if (IsWaitingForDownload()) return true;
    // Reached when a new holder came before the closing, or when OpenNow opened the bundle while
    // it was listed.
    if (AssetBundle || IsError()) return false;
    // Without a free slot nothing starts, and the next step asks again.
    if (GP_Bundles::IncreaseLoadingBundleNumber()) m_Request = StartFetch(true);
    return true;
}

bool GP_Bundle::OpenNow() {
    // True means that there is nothing to wait for, not that the bundle is open: a failed one
    // answers true as well.
    if (AssetBundle || !IsManaged()) return true;
    if (m_Request || IsWaitingForDownload()) return false;
    // This fetch ends inside the call and takes no loading slot, so MaxABLoadingNum does not limit
    // it.
    OnDoload(*StartFetch(false));
    return true;
}

void GP_Bundle::Reset() {
    references = 0;
    InUpdateList = false;
    m_Retired = true;
    dependencies.clear();
    if (const auto open = std::exchange(AssetBundle, nullptr)) open->Unload(false);
}

// A failed bundle is no longer managed, so it is neither listed nor fetched again, though its
// holders are still counted.
bool GP_Bundle::IsManaged() const { return !LoaderSettings::Get().SimulateMode && !IsError(); }

bool GP_Bundle::IsWaitingForDownload() {
    // A new file list has been planned since; until its plan is made, the old one answers with the same task again.
    if (backDownloadRequest && backDownloadRequest->Abandoned) {
        backDownloadRequest = GP_BackDownload::GetDownloadRequest(fullName);
    }
    // A finished download ends the wait whatever came of it; the fetch then shows whether the file
    // can be opened.
    if (backDownloadRequest && backDownloadRequest->IsDone()) backDownloadRequest = nullptr;
    return backDownloadRequest != nullptr;
}

// Uses up ignoreCache, which therefore holds for one fetch only.
std::shared_ptr<GP_Request> GP_Bundle::StartFetch(bool asyncRequest) {
    return GP_Request::CreateCrc(cachePath, localPath, microPath, crc)
        ->RequestAssetBundle(asyncRequest, std::exchange(ignoreCache, false));
}

bool GP_Bundle::StepFetch() {
    if (!m_Request->IsDone()) return true;
    GP_Bundles::DecreaseLoadingBundleNumber();
    OnDoload(*std::exchange(m_Request, nullptr));
    return false;
}

void GP_Bundle::OnDoload(const GP_Request& request) {
    AssetBundle = request.AssetBundle;
    if (!AssetBundle) SetCommonError(Format("No AssetBundle or load failed. Path = {0}", fullName));
}

void GP_Bundle::OnUnload() {
    if (const auto open = std::exchange(AssetBundle, nullptr)) open->Unload(true);
}

Task<> GP_Bundles::InitializeAsync(std::string localFolder, std::string cacheFolder, std::string defaultVariant,
                                   std::string currentVariant, std::string remoteUrl, bool ignoreCache) {
    GetSources() = {AsFolder(std::move(localFolder)), AsFolder(std::move(cacheFolder)), AsFolder(std::move(remoteUrl)),
                    defaultVariant, currentVariant};
    if (LoaderSettings::Get().SimulateMode) co_return;

    const auto file = std::make_shared<GP_ByteFileHandle>();
    file->Request(GP_Util::Cache().ManifestPath, GP_Util::Local().ManifestPath, {}, ignoreCache, /*autoCache=*/true);
    co_await file;
    // With ignoreCache the first read has already passed over the data folder, so a second would
    // bring nothing new.
    if (!file->IsError() && !LoadManifest(file->Content()) && !ignoreCache) {
        // The data folder's copy is damaged. The package's serves until an update brings a sound one; the damaged
        // copy stays, so that the file list still says what the data folder holds.
        Log::Error("The data folder's manifest.ini cannot be read, so the package's is used");
        file->Request(GP_Util::Cache().ManifestPath, GP_Util::Local().ManifestPath, {}, /*ignoreCache=*/true,
                      /*autoCache=*/false);
        co_await file;
        if (!file->IsError()) LoadManifest(file->Content());
    }
    if (file->IsError()) {
        Log::Error("Failed to load manifest.ini");
        co_return;
    }
    // Has to follow the loading, since a failed parse puts a new manifest object in place.
    Manifest().SetVariants(currentVariant, defaultVariant);
}

bool GP_Bundles::LoadManifest(ByteSpan bytes) {
    BundleList& list = Service<BundleList>();
    try {
        list.manifest->LoadFromBytes(bytes);
        return true;
    } catch (const Error& error) {
        Log::Error("manifest.ini cannot be read: {0}", error.what());
        // Drops whatever the failed parse had filled in. References got from Manifest or Remap
        // before this no longer hold.
        list.manifest = std::make_unique<GP_Manifest>();
        return false;
    }
}

Task<> GP_Bundles::ResetAsync() {
    BundleList& list = Service<BundleList>();
    // The list is emptied by Update alone, which has to go on running between these frames.
    while (!list.updateList.empty()) {
        Log::Info("3{0}", list.updateList.size());
        co_await WaitForFrames::Create();
    }
    // The map is empty before the first bundle is reset. Bundles that somebody still holds live
    // on, retired.
    for (const auto& [id, bundle] : std::exchange(list.cachedBundles, {})) bundle->Reset();
    list.manifest = std::make_unique<GP_Manifest>();

    const Sources& from = list.sources;
    // The texts are passed by value, so InitializeAsync can overwrite the sources they were read
    // from.
    co_await InitializeAsync(from.LocalFolder, from.CacheFolder, from.DefaultVariant, from.CurrentVariant, from.MicroUrl);
}

void GP_Bundles::Update() {
    BundleList& list = Service<BundleList>();
    list.unloadFrameCount = Time::FrameCount() - UnloadDelayFrame();
    // Backwards, so that the entry swapped into a freed place is one already stepped or added
    // during this pass.
    for (size_t i = list.updateList.size(); i-- > 0;) {
        const Handle bundle = list.updateList[i];
        if (bundle->MoveNext()) continue;
        bundle->InUpdateList = false;
        GP_Util::RemoveAtSwapBack(list.updateList, i);
    }
}

GP_Bundles::Sources& GP_Bundles::GetSources() { return Service<BundleList>().sources; }
GP_Manifest& GP_Bundles::Manifest() { return *Service<BundleList>().manifest; }

const GP_Bundles::BundleItem& GP_Bundles::Remap(std::string_view bundleName, std::string_view assetName) {
    return Manifest().Find(bundleName, assetName);
}

bool GP_Bundles::HasBundle(std::string_view bundleName, std::string_view assetName) {
    // Answered before Remap, which would log an error for a bundle it does not know.
    if (LoaderSettings::Get().SimulateMode || bundleName.empty()) return false;
    const BundleItem& item = Remap(bundleName, assetName);
    if (!item.IsValid()) return false;
    const std::string variant = item.VariantName();
    return variant == GetSources().DefaultVariant || variant == GetSources().CurrentVariant;
}

GP_Bundles::Handle GP_Bundles::FindBundle(const BundleItem& bundleItem) {
    // Init may add dependencies to the same map; references to elements of an unordered_map
    // survive that, iterators might not.
    Handle& filed = Service<BundleList>().cachedBundles[bundleItem.BundleId];
    if (filed) return filed;
    // Filed before its dependencies are made, so that a circle of them ends.
    filed = GP_ObjectPool<GP_Bundle>::S_Get();
    filed->Init(bundleItem);
    return filed;
}

GP_Bundles::Handle GP_Bundles::Doload(const BundleItem& bundleItem, bool asyncRequest, int weight, bool ignoreCache) {
    const auto hold = [&](const Handle& bundle) {
        const bool needsOpening = bundle->IncreaseReference(weight);
        const bool opened = !asyncRequest && bundle->OpenNow();
        if (needsOpening && !opened) {
            AddUpdateItem(bundle);
            // Its fetch begins in the next step, which need not wait for the frame rate while nothing is drawn.
            Application::HurryNextFrame();
        }
    };
    Handle bundle = FindBundle(bundleItem);
    // Set before the holds, since a synchronous one fetches at once. The dependencies do not get
    // the flag.
    bundle->ignoreCache = ignoreCache;
    // Dependencies come first, so a synchronous request tries to open them before the bundle that
    // uses them.
    std::ranges::for_each(bundle->dependencies, hold);
    hold(bundle);
    return bundle;
}

void GP_Bundles::Unload(const Handle& bundle) {
    const auto letGo = [](const Handle& held) {
        if (held->DecreaseReference()) AddUpdateItem(held);
    };
    std::ranges::for_each(bundle->dependencies, letGo);
    letGo(bundle);
}

int GP_Bundles::UnloadDelayFrame() {
    const LoaderSettings& settings = LoaderSettings::Get();
    // A negative setting counts as no delay: -5 gives 0.
    return settings.IsLoadingLevel ? 0 : std::max(settings.bundleUnloadDelayFrame, 0);
}

int GP_Bundles::UnloadFrameCount() { return Service<BundleList>().unloadFrameCount; }
int GP_Bundles::LoadingABNum() { return Service<BundleList>().loadingCount; }

bool GP_Bundles::IncreaseLoadingBundleNumber() {
    if (LoadingABNum() >= LoaderSettings::Get().MaxABLoadingNum) return false;
    ++Service<BundleList>().loadingCount;
    return true;
}

bool GP_Bundles::DecreaseLoadingBundleNumber() {
    --Service<BundleList>().loadingCount;
    return true;
}

std::map<std::string, GP_Bundles::Handle> GP_Bundles::GetAllBundles() {
    std::map<std::string, Handle> byPath;
    for (const auto& [id, bundle] : Service<BundleList>().cachedBundles) {
        // Bundles without a cache path, such as the one for invalid records, would all fall under
        // the same empty key.
        if (!bundle->cachePath.empty()) byPath[bundle->cachePath] = bundle;
    }
    return byPath;
}

const std::vector<GP_Bundles::Handle>& GP_Bundles::GetUpdateList() { return Service<BundleList>().updateList; }

}  // namespace noxa
