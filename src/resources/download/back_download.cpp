#include "resources/download/back_download.h"

#include "engine/core/log.h"
#include "engine/core/text.h"
#include "engine/os/files.h"
#include "resources/base/loader_settings.h"
#include "resources/base/patcher_log.h"
#include "resources/base/patcher_util.h"
#include "resources/data/file_handle.h"
#include "resources/data/manifest.h"
#include "resources/download/download_queue.h"
#include "resources/download/file_fetcher.h"
#include "resources/scheduling/main_thread_queue.h"

namespace noxa {
namespace {

using namespace std::chrono_literals;
using FileTask = std::shared_ptr<GP_BackDownloadRequest>;
using Package = std::shared_ptr<GP_PackageDownloadRequest>;

constexpr auto kDispatchInterval = 5000ms;
/// The pause before a retry grows with the task's failures, so that a device without a network is not kept busy.
constexpr auto kRetryPauseStep = 250ms;
constexpr int kMostRetryPauseSteps = 20;

struct Variants {
    std::string current;
    std::string fallback;
};

bool isFileNeedDownload(const GP_FileListItem& item, const GP_FileListHandle& list, const Variants& variants) {
    if (!item.ForRuntime() || item.Existed() || item.P == GP_Define::MaxPriority) return false;
    if (item.R.ends_with(variants.current) || item.R.ends_with("videocg_0.mp4")) return true;
    return item.R.ends_with(variants.fallback) &&
           !list.Content.contains(item.R.substr(0, item.R.size() - variants.fallback.size()) + variants.current);
}

/// The largest priority value comes first, so that it ends up at the bottom of its stack.
std::vector<std::shared_ptr<GP_FileListItem>> GetAllFile(const GP_FileListHandle& list, const Variants& variants) {
    std::vector<std::shared_ptr<GP_FileListItem>> files;
    if (variants.current.empty() || variants.fallback.empty()) return files;
    for (const auto& [path, item] : list.Content) {
        if (isFileNeedDownload(*item, list, variants)) files.push_back(item);
    }
    std::ranges::stable_sort(files, std::greater(), &GP_FileListItem::P);
    return files;
}

/// What there is to download. It is made on the main thread before a worker starts, and keeps its shape after that.
struct DownloadPlan {
    void SplitDownloadRequests(const std::vector<std::shared_ptr<GP_FileListItem>>& files) {
        for (const auto& item : files) {
            const FileTask& task = tasks.emplace_back(std::make_shared<GP_BackDownloadRequest>(item));
            taskDict[item->R] = task;
            if (!item->InBaseResource()) continue;
            Package& base = packDict[GP_Define::BaseResPackageName];
            if (!base) base = std::make_shared<GP_PackageDownloadRequest>(GP_Define::BaseResPackageName);
            base->AddTask(task);
            baseResSize += item->L;
        }
    }

    void ReadPackageTable(std::string_view table, const Variants& variants) {
        for (const std::string& line : text::Lines(table)) {
            if (line.empty()) break;
            const auto fields = text::Split(line, '|');
            if (fields.size() < 2) continue;
            const auto package = std::make_shared<GP_PackageDownloadRequest>(fields[0]);
            for (const std::string& field : std::span(fields).subspan(1)) {
                const auto id = text::ParseInt(field);
                if (!id) throw Error(Format("Download package {0}: \"{1}\" is not a bundle id", fields[0], field));
                const FileTask localized = Missing(GP_Manifest::GetRalePath(*id, variants.current));
                package->AddTask(localized ? localized : Missing(GP_Manifest::GetRalePath(*id, variants.fallback)));
            }
            if (!packDict.emplace(fields[0], package).second) {
                throw Error(Format("Download package {0} is listed twice", fields[0]));
            }
        }
    }

    FileTask Missing(std::string_view bundlePath) const {
        const auto found = taskDict.find(GP_Util::StringConcat(GP_Define::ABFolderName, "/", bundlePath));
        return found == taskDict.end() || found->second->IsDone() ? nullptr : found->second;
    }

    std::vector<FileTask> tasks;
    TextMap<FileTask> taskDict;
    TextMap<Package> packDict;
    int64_t baseResSize = 0;
};

using Plan = std::shared_ptr<DownloadPlan>;

/// A service, so it outlives the workers: they watch the shut-down token, and the pool is joined first.
struct Downloader {
    Task<> Initialize(std::string cacheFolder, std::vector<std::string> downloadUrls, Variants variants);
    /// Plans from the file list as it is now, and reads the package table into the plan.
    Task<Plan> MakePlan();
    /// For a file list that has been replaced while the workers run.
    Task<> Replan();
    /// False for a table in the data folder that cannot be read; throws for the package's.
    bool ReadsPackageTable(DownloadPlan& next, std::string_view table) const;
    Plan CurrentPlan() const;
    /// Queues its tasks. Answers whether the download had been done, so that its workers end and new ones are needed.
    bool SetPlan(Plan next);
    /// Whether the workers of `workerRound` are to end: once everything of their plan is present, they all end, and
    /// only the next round's workers take a later plan.
    bool RoundHasEnded(uint64_t workerRound) const;
    void MakeBundleFolders() const;
    void StartDownloadTask();
    void DispatchThread();
    void DownloadThread(uint32_t index, uint64_t workerRound);
    std::optional<DownloadQueue::Claim> GetNextRequest(uint32_t index);
    Task<> Download(DownloadQueue::Claim claim);

    // The main thread's.
    Task<> initialization;
    bool isInitialized = false;
    bool isDownloading = false;
    uint32_t workersStarted = 0;
    GP_ProgressData progressData;
    Signal<> allCompletedHandler;

    Task<> replanning;
    Variants variants;

    // Shared with the workers.
    /// Guards the plan, and ties a new plan to the workers' decision to end: either they take it, or they have ended
    /// and `SetPlan` says so.
    mutable std::mutex planMutex;
    Plan plan = std::make_shared<DownloadPlan>();
    /// The workers that run belong to this round. The main thread moves it on under the lock.
    uint64_t round = 0;
    FileFetcher fetcher;
    DownloadQueue queue;
    std::shared_ptr<GP_FileListHandle> fileList;
    std::mutex heldMutex;
    std::vector<DownloadQueue::Claim> held;
    std::atomic<uint32_t> parallelNum1 = 1;
    std::atomic<uint32_t> parallelNum2 = 4;
    std::atomic<bool> isDone = false;
};

Task<> Downloader::Initialize(std::string cacheFolder, std::vector<std::string> downloadUrls, Variants variants) {
    LoaderSettings& settings = LoaderSettings::Get();
    fileList = settings.CacheFileList;
    if (!fileList) throw Error("The background download needs the cached file list");
    fetcher = FileFetcher(cacheFolder, std::move(downloadUrls));
    MakeBundleFolders();
    settings.OnUpdateDebugInfoEvent.DisconnectIdentity(this);
    settings.OnUpdateDebugInfoEvent.Connect(&GP_BackDownload::OnUpdateDebugInfo, this);
    GP_Debug::Log("BackDownload>> CacheFolder = {0} DownloadUrl = {1}", cacheFolder,
                  text::Join(fetcher.DownloadUrls(), ";"));

    this->variants = std::move(variants);
    SetPlan(std::make_shared<DownloadPlan>());
    const Plan made = co_await MakePlan();

    // Last, so that an initialisation that failed leaves nothing to download.
    SetPlan(made);
    isInitialized = true;
}

Task<Plan> Downloader::MakePlan() {
    const auto next = std::make_shared<DownloadPlan>();
    next->SplitDownloadRequests(GetAllFile(*fileList, variants));
    progressData.Reset(GP_CODE::Unknow);
    MeasureDownloads(next->tasks, progressData);

    const auto table = std::make_shared<GP_TextFileHandle>();
    table->Request(GP_Util::Cache().PackagesPath, GP_Util::Local().PackagesPath, {}, false, false);
    co_await table;
    if (table->IsError()) GP_Debug::LogError(*table);
    if (ReadsPackageTable(*next, table->Content())) co_return next;

    // A damaged copy in the data folder must not stop every start; the package's serves until an update.
    std::erase_if(next->packDict, [](const auto& entry) { return entry.first != GP_Define::BaseResPackageName; });
    table->Request(GP_Util::Cache().PackagesPath, GP_Util::Local().PackagesPath, {}, true, false);
    co_await table;
    if (table->IsError()) GP_Debug::LogError(*table);
    next->ReadPackageTable(table->Content(), variants);
    co_return next;
}

bool Downloader::ReadsPackageTable(DownloadPlan& next, std::string_view table) const {
    try {
        next.ReadPackageTable(table, variants);
        return true;
    } catch (const Error& error) {
        if (!FileExists(GP_Util::Cache().PackagesPath)) throw;
        GP_Debug::LogError("The data folder's {0} cannot be read, so the package's is used: {1}",
                           GP_Define::MicroConfigName, error.what());
        return false;
    }
}

Plan Downloader::CurrentPlan() const {
    const std::lock_guard lock(planMutex);
    return plan;
}

bool Downloader::SetPlan(Plan next) {
    bool wasDone = false;
    {
        // With the dispatcher's test of the plan, so that it never calls a plan done that is no longer current.
        const std::lock_guard lock(planMutex);
        plan = next;
        wasDone = isDone.exchange(false);
        // The workers that saw the download done end, and so do the others of their round once they look.
        if (wasDone) ++round;
    }
    MeasureDownloads(next->tasks, progressData);
    for (const FileTask& task : next->tasks) {
        const bool isBase = task->FileListItem->InBaseResource();
        queue.AddToTaskStacks(task, isBase ? GP_BackDownload::kBaseResourceStack : GP_BackDownload::kRestStack);
    }
    return wasDone;
}

Task<> ChainReplan(Downloader& downloader, Task<> previous) {
    try {
        co_await previous;
    } catch (const std::exception&) {
        // Already logged by the plan that failed; this one starts afresh.
    }
    try {
        co_await downloader.Replan();
    } catch (const std::exception& error) {
        GP_Debug::LogError("BackDownload>> cannot plan from the new file list: {0}", error.what());
    }
}

Task<> Downloader::Replan() {
    const Plan old = CurrentPlan();
    for (const FileTask& task : old->tasks) task->Abandoned = true;
    queue.Clear();
    {
        // No transfer of theirs runs, and nobody takes them again.
        const std::lock_guard lock(heldMutex);
        for (const DownloadQueue::Claim& claim : held) claim.task->ThreadIndex = GP_BackDownloadRequest::kNoWorker;
        held.clear();
    }
    // Until the transfers of the old plan have ended, a new one for the same path would write the same file.
    const auto inFlight = [old] {
        return std::ranges::any_of(old->tasks, [](const FileTask& task) {
            return !task->IsDone() && task->ThreadIndex != GP_BackDownloadRequest::kNoWorker;
        });
    };
    while (inFlight()) co_await Delay(kRetryPauseStep);

    // A file that the old list had whole needs no second download, if the new one lists the same content.
    for (const FileTask& task : old->tasks) {
        const GP_FileListItem& before = *task->FileListItem;
        const auto now = fileList->Find(before.R);
        if (before.Existed() && now && now.get() != &before && now->SameContent(&before)) now->SetExisted(true);
    }
    const Plan next = co_await MakePlan();
    if (SetPlan(next)) workersStarted = 0;  // The workers have ended, and new ones are needed.
    GP_Debug::Log("BackDownload>> planned again from the new file list: {0} files", next->tasks.size());
    if (isDownloading) StartDownloadTask();
}

void Downloader::MakeBundleFolders() const {
    for (int folder = 0; folder < 256; ++folder) {
        GP_Util::EnsureDirectoryExist(Format("{0}/{1}/{2:x2}", fetcher.CacheFolder(), GP_Define::ABFolderName, folder));
    }
}

bool Downloader::RoundHasEnded(uint64_t workerRound) const {
    const std::lock_guard lock(planMutex);
    return isDone || workerRound != round;
}

void Downloader::StartDownloadTask() {
    for (; workersStarted < parallelNum1; ++workersStarted) {
        ThreadPool().Post([this, index = workersStarted, workerRound = round] {
            index == 0 ? DispatchThread() : DownloadThread(index, workerRound);
        });
    }
}

void Downloader::DispatchThread() {
    bool complete = false;
    for (bool running = true; running && !complete;) {
        // A shut-down cuts the sleep short, and what has arrived is still saved.
        running = SleepFor(kDispatchInterval);
        const Plan current = CurrentPlan();
        complete = std::ranges::all_of(current->tasks, &GP_BackDownloadRequest::IsDone);
        RunLogged([this] { fileList->UpdateStateAndSave(); }, "GP_BackDownload");
        // With `SetPlan`: a plan that came meanwhile is the next look's, and once this says done the round is over.
        const std::lock_guard lock(planMutex);
        complete = complete && current == plan;
        isDone = complete;
    }
    queue.Notify();
    if (complete) MainThreadQueue::QueueOnMainThread([this] { allCompletedHandler.Fire(); });
}

void Downloader::DownloadThread(uint32_t index, uint64_t workerRound) {
    GP_Debug::Log("BackDownload {0}>>Thread Start!", index);
    const CancelToken shutdown = ShutdownToken();
    std::vector<Task<>> inFlight;
    while (!shutdown.stop_requested()) {
        const uint64_t seen = queue.Changes();
        std::erase_if(inFlight, [](const Task<>& file) { return file.IsDone(); });
        const bool wanted = index < parallelNum1;
        if (RoundHasEnded(workerRound) || (!wanted && inFlight.empty())) break;

        while (wanted && inFlight.size() < parallelNum2) {
            const auto claim = GetNextRequest(index);
            if (!claim) break;
            inFlight.emplace_back(Download(*claim)).OnDone([this] { queue.Notify(); });
        }
        queue.WaitForChange(seen, shutdown);
    }
    GP_Debug::Log("BackDownload {0}>>Thread Finish!", index);
}

std::optional<DownloadQueue::Claim> Downloader::GetNextRequest(uint32_t index) {
    std::vector<FileTask> dropped;
    auto claim = queue.GetNextRequest(static_cast<int>(index), dropped);
    for (const FileTask& task : dropped) {
        if (task->ReTryTime > 0) fetcher.ReportDropped(*task);
    }
    return claim;
}

Task<> Downloader::Download(DownloadQueue::Claim claim) {
    const bool present = co_await fetcher.DownloadSingleFile(claim.task);
    // Its plan has been replaced, and the new one has its own task for the file; or the file has arrived, and a repair
    // that finds it damaged later may hand it over again. Either way its transfer is over.
    if (present || claim.task->Abandoned) {
        claim.task->ThreadIndex = GP_BackDownloadRequest::kNoWorker;
        co_return;
    }
    const int rounds = ++claim.task->FailedRounds;
    if (claim.task->FileListItem->InBaseResource() && rounds >= GP_BackDownload::kBaseResourceFailureLimit) {
        GP_Debug::LogError("BackDownload>> {0} failed {1} times and waits until the player asks for a retry",
                           claim.task->FileListItem->R, rounds);
        claim.task->DownloadSize = 0;
        const std::lock_guard lock(heldMutex);
        held.push_back(claim);
        co_return;
    }
    co_await Delay(kRetryPauseStep * std::clamp(claim.task->ReTryTime.load(), 1, kMostRetryPauseSteps));
    queue.Return(claim);
}

}  // namespace

Task<> GP_BackDownload::InitializeAsync(std::string cacheFolder, std::vector<std::string> downloadUrls,
                                        std::string currentVariant, std::string defaultVariant) {
    Downloader& downloader = Service<Downloader>();
    if (!downloader.isInitialized && downloader.initialization.IsDone()) {
        downloader.initialization = downloader.Initialize(std::move(cacheFolder), std::move(downloadUrls),
                                                          {std::move(currentVariant), std::move(defaultVariant)});
    }
    return downloader.initialization;
}

void GP_BackDownload::ForgetPlan() {
    Downloader& downloader = Service<Downloader>();
    if (downloader.workersStarted == 0) {
        downloader.isInitialized = false;
        downloader.SetPlan(std::make_shared<DownloadPlan>());
        downloader.queue.Clear();
        return;
    }
    downloader.replanning = ChainReplan(downloader, downloader.replanning);
}

void GP_BackDownload::StartDownload() {
    Downloader& downloader = Service<Downloader>();
    if (!downloader.isInitialized) throw Error("The background download has not been initialised");
    MainThreadQueue::Initialize();
    downloader.isDownloading = true;
    downloader.StartDownloadTask();
}

void GP_BackDownload::SetParallelNum(uint32_t workers, uint32_t filesEach) {
    Downloader& downloader = Service<Downloader>();
    downloader.parallelNum1 = workers;
    downloader.parallelNum2 = filesEach;
    downloader.queue.Notify();
    if (downloader.isDownloading && !downloader.isDone) downloader.StartDownloadTask();
}

void GP_BackDownload::StopDownload() { Service<Downloader>().isDownloading = false; }
bool GP_BackDownload::IsDownloading() { return Service<Downloader>().isDownloading; }
bool GP_BackDownload::IsDone() { return Service<Downloader>().isDone; }
Signal<>& GP_BackDownload::allCompletedHandler() { return Service<Downloader>().allCompletedHandler; }
int64_t GP_BackDownload::GetBaseResSize() { return Service<Downloader>().CurrentPlan()->baseResSize; }

Vector4 GP_BackDownload::GetDownloadProgress() {
    Downloader& downloader = Service<Downloader>();
    MeasureDownloads(downloader.CurrentPlan()->tasks, downloader.progressData);
    return downloader.progressData.WithSpeed();
}

void GP_BackDownload::OnUpdateDebugInfo(std::string& info) {
    const Vector4 progress = GetDownloadProgress();
    info += Format("BackDownload>> {0} {1}/s",
                   GP_Util::FormatSize(static_cast<int64_t>(progress.x), static_cast<int64_t>(progress.y)),
                   GP_Util::FormatSize(static_cast<int64_t>(progress.z)));
}

FileTask GP_BackDownload::GetDownloadRequest(std::string_view path) {
    return Service<Downloader>().CurrentPlan()->Missing(path);
}

Package GP_BackDownload::GetPackageDownloadRequest(std::string_view packageName) {
    const Plan plan = Service<Downloader>().CurrentPlan();
    const auto& packages = plan->packDict;
    const auto found = packages.find(packageName);
    return found == packages.end() ? nullptr : found->second;
}

bool GP_BackDownload::HasHeldDownloads() {
    Downloader& downloader = Service<Downloader>();
    const std::lock_guard lock(downloader.heldMutex);
    return !downloader.held.empty();
}

void GP_BackDownload::RetryHeldDownloads() {
    Downloader& downloader = Service<Downloader>();
    std::vector<DownloadQueue::Claim> held;
    {
        const std::lock_guard lock(downloader.heldMutex);
        held = std::exchange(downloader.held, {});
    }
    for (const DownloadQueue::Claim& claim : held) {
        claim.task->FailedRounds = 0;
        downloader.queue.Return(claim);
    }
}

void GP_BackDownload::SetPriority(const FileTask& request, int weight) {
    if (request && !request->IsDone()) Service<Downloader>().queue.AddToTaskStacks(request, weight);
}

}  // namespace noxa
