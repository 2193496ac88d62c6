/*
 * Drives the unpacking as one coroutine: it reads the list, hands names to the worker queue a few
 * at a time, and takes finished tasks back on the main thread, where temporary files are renamed
 * and counted. The state lives in one shared `Extraction`, so the static queries need no
 * component. `AddPriorTask` puts a file in ahead of the waiting ones, and the set of names handed
 * out keeps the two ways from extracting a file twice. The marker is written only once the listed
 * files are in place.
 */
#include "launcher/extractor/decompress_manager.h"

#include <set>

#include "engine/core/log.h"
#include "engine/core/text.h"
#include "engine/core/waits.h"
#include "engine/os/device.h"
#include "engine/os/files.h"
#include "engine/os/java/java.h"
#include "engine/os/web/web_request.h"
#include "engine/scene/application.h"
#include "framework/app_const.h"
#include "framework/assets/i18n_manager.h"
#include "framework/util/util.h"
#include "launcher/extractor/extraction_queue.h"
#include "resources/base/patcher_util.h"

namespace noxa {
namespace {

using Job = ExtractionQueue::Task;

constexpr const char* kMarker = "decompressed.record";
/// A shorter line ends the list.
constexpr size_t kShortestEntry = 6;
/// Few, so that a file that is asked for later does not wait long.
constexpr size_t kMostWaitingTasks = 4;

// Entries are prefixes, compared with `starts_with`: "uires/" takes in the whole folder, and an
// entry that occurs twice changes nothing.
constexpr std::array<std::string_view, 41> mustFirstConfig{
    "StreamingAssets", "animatormuban.assetbundle", "uishader.assetbundle", "base_effect_first.assetbundle",
    "base_noise.assetbundle", "ui/uiwait.assetbundle", "ui/prompt.assetbundle", "ui/grayspmanager.assetbundle",
    "ui/account.assetbundle", "ui/affiche.assetbundle", "ui/svrselect.assetbundle", "ui/roleselectcreate.assetbundle",
    "ui/addmodulehelp.assetbundle", "base_sound.assetbundle", "sound/login_bgm.assetbundle", "font.assetbundle",
    "font/fzxkjw.assetbundle", "effect/longhun.assetbundle", "base_effect_first.assetbundle", "actors/nan.assetbundle",
    "actors/nv.assetbundle", "actors/zhengtai.assetbundle", "actors/yuling.assetbundle", "sound/openpanel.assetbundle",
    "sound/clickbutton.assetbundle", "sound/login_bgm.assetbundle", "sound/vo_qk_nan.assetbundle",
    "sound/vo_ll_nv.assetbundle", "sound/vo_fm_nv.assetbundle", "sound/vo_kl_nan.assetbundle",
    "sound/vo_kl_nv.assetbundle", "uires/", "animator/daonan.assetbundle", "animator/gongnan.assetbundle",
    "animator/jiannan.assetbundle", "animator/daonv.assetbundle", "animator/gongnv.assetbundle",
    "animator/jiannv.assetbundle", "animator/zhangnv.assetbundle", "animator/zhangnan.assetbundle",
    "ui/langchange/assetbundle"};

bool IsAndroid() { return GP_Util::RealPlatform() == Platform::Android; }

// A name enters `hasInTaskFiles` when its task is made and `decompressedFiles` when its output is
// in place. The second set therefore stays within the first, and comparing their sizes is enough
// to see unfinished tasks.
struct Extraction {
    static Extraction& Get() { return Service<Extraction>(); }

    // A line is a name and a size, as in "ui/a.assetbundle|2048"; further fields are ignored. A
    // missing or unreadable size throws, also for a file whose size is not used.
    void ReadList(const std::string& list) {
        for (const std::string& line : text::Lines(list)) {
            if (text::Length(line) < kShortestEntry) break;
            const auto fields = text::Split(line, '|');
            const auto size = fields.size() < 2 ? std::nullopt : text::ParseInt(fields[1]);
            if (!size) throw Error(Format("absinfo.dat has a bad entry: {0}", line));

            const std::string& name = fields[0];
            listedFiles.insert(name);
            if (DecompressManager::IsMustDecompressFile(I18NManager::GetMainAssetBundle(name))) {
                // Adding at the front puts these files before the others, in the reverse of their
                // listed order: a, b, c are extracted as c, b, a.
                allFilesToDecompress.push_front(name);
                mustDecompressFile[name] = std::make_shared<MustCompressFileProcess>(*size);
            } else if (AppConst::MiniApk1Version.empty()) {
                // With a mini-package version set, the name stays in `listedFiles` alone, and the
                // file is extracted only when `AddPriorTask` asks for it.
                allFilesToDecompress.push_back(name);
            }
        }
    }

    /// None if the name has one already.
    std::optional<Job> NewTask(const std::string& file) {
        // The insertion is the claim on the name: whichever of `FeedWorkers` and `AddPriorTask`
        // comes first gets the task.
        if (!hasInTaskFiles.insert(file).second) return std::nullopt;
        const auto must = mustDecompressFile.find(file);
        return Job{.file = file,
                   .outPath = DecompressManager::GetOutPath(file),
                   .inPath = DecompressManager::GetInPath(file),
                   .isAndroid = IsAndroid(),
                   .mustDecompressProcess = must == mustDecompressFile.end() ? nullptr : must->second};
    }

    void FeedWorkers() {
        // A name is popped even if it gives no task, since an earlier request has claimed it. With
        // three tasks waiting one more is added; tasks that workers have already taken do not
        // count.
        for (; !allFilesToDecompress.empty() && queue->WaitingCount() < kMostWaitingTasks; allFilesToDecompress.pop_front()) {
            if (auto task = NewTask(allFilesToDecompress.front())) queue->Add(std::move(*task));
        }
    }

    // Three names handed out and two finished means work left, even with an empty list.
    bool HasWorkLeft() const { return !allFilesToDecompress.empty() || decompressedFiles.size() < hasInTaskFiles.size(); }

    bool done = false;
    bool mustDecompressDone = false;
    std::set<std::string> listedFiles;
    std::deque<std::string> allFilesToDecompress;
    std::set<std::string> hasInTaskFiles;
    std::set<std::string> decompressedFiles;
    TextMap<std::shared_ptr<MustCompressFileProcess>> mustDecompressFile;
    std::shared_ptr<ExtractionQueue> queue = std::make_shared<ExtractionQueue>();
};

void ReportFailure(const std::string& error) {
    Log::Error(error);
    RunLogged([] { Java::CurrentActivity()->Call("ShowSystemDialog", {"need more space", "空间不足，请清理设备空间后重新打开游戏"}); });
}

bool MoveIntoPlace(const Job& task) {
    std::error_code failure;
    // The temporary file lies beside its target, so `outPath` does not name a half-written file. A
    // task that found its output in place needs no rename and counts as a success.
    if (task.needRename) std::filesystem::rename(task.TemporaryPath(), task.outPath, failure);
    if (failure) ReportFailure(Format("Cannot replace {0}: {1}", task.outPath, failure.message()));
    return !failure;
}

}  // namespace

Routine DecompressManager::Run() {
    Extraction& state = Extraction::Get();
    t1 = Time::Now();
    // With the marker present the list is not read and `decompressedFiles` stays empty, so it is
    // `IsDone` that tells that the files are there.
    if (FileExists(GetOutPath(kMarker))) {
        state.mustDecompressDone = state.done = true;
        co_return;
    }

    auto list = WebRequest::Get("file://" + GP_Util::StreamingAssetsPath() + "/absinfo.dat");
    co_await list.Send();
    if (!list.Succeeded()) co_return;
    state.ReadList(list.Text());
    state.queue->StartThread();

    // Under the mini-package setting listed files are left over, and those may still be asked for.
    while (state.HasWorkLeft() || !std::ranges::includes(state.decompressedFiles, state.listedFiles)) {
        state.FeedWorkers();
        // This can go back to false: under the mini-package setting it is true while nothing is
        // asked for, and a new prior task clears it until that file is finished.
        state.done = !state.HasWorkLeft();
        co_await NextFrame();
        for (auto task = state.queue->TakeFinished(); task; task = state.queue->TakeFinished()) {
            // Both failures return before `Finish`, so no marker is written and the next start
            // goes through the list again. Outputs already in place are then not decoded a second
            // time.
            if (!task->error.empty()) {
                ReportFailure(task->error);
                co_await GameSeconds(1);
                co_return Application::Quit();
            }
            if (!MoveIntoPlace(*task)) co_return Application::Quit();
            OnCompressed(task->file);
        }
    }
    Finish();
}

// Runs after the rename, so a name in `decompressedFiles` has its output in place. `Done` lifts
// the decoded size to the total, which also completes a file that was there already and for which
// no bytes were counted.
void DecompressManager::OnCompressed(const std::string& fileName) {
    Extraction& state = Extraction::Get();
    state.decompressedFiles.insert(fileName);
    if (const auto must = state.mustDecompressFile.find(fileName); must != state.mustDecompressFile.end()) must->second->Done();
}

void DecompressManager::Finish() const {
    WriteFileAtomically(GetOutPath(kMarker), "\x01");
    Extraction::Get().done = true;
    // Without this the idle workers would go on polling for tasks.
    Extraction::Get().queue->Close();
    Log::Error("don!!!!!!!!!!!!!!time = {0}", Time::Now() - t1);
}

// Closing only sets a flag. A worker finishes its current task first, and the workers hold the
// queue themselves, so it outlives this component if need be.
void DecompressManager::OnDestroy() { Extraction::Get().queue->Close(); }

bool DecompressManager::IsDone() { return Extraction::Get().done; }
bool DecompressManager::FileDecompressed(const std::string& file) { return Extraction::Get().decompressedFiles.contains(file); }

// The ratio is by bytes and not by files: 300 of 300 and 50 of 100 give 350 / 400 = 0.875. It is 0
// until the list is read. A total starts as the listed size and a worker may replace it with the
// container's own, so the value can also move back a little.
float DecompressManager::GetMustDecompressProcess() {
    const Extraction& state = Extraction::Get();
    if (state.mustDecompressDone) return 1;
    int64_t decoded = 0, total = 0;
    for (const auto& [name, process] : state.mustDecompressFile) {
        decoded += process->size;
        total += process->osize;
    }
    return total == 0 ? 0 : static_cast<float>(decoded) / static_cast<float>(total);
}

bool DecompressManager::IsMustDecompressFile(std::string_view file) {
    return std::ranges::any_of(mustFirstConfig, [&](std::string_view prefix) { return file.starts_with(prefix); });
}

bool DecompressManager::AddPriorTask(const std::string& file) {
    Extraction& state = Extraction::Get();
    // The claim is made under the name for the current language. A file that already has a task
    // gets no second one and keeps its place in the queue.
    if (auto task = state.NewTask(I18NManager::GetABI18NPath(I18NManager::GetMainAssetBundle(file)))) {
        state.queue->AddPrior(std::move(*task));
    }
    return true;
}

std::string DecompressManager::GetOutPath(const std::string& file) { return JoinPath(Util::DataPath(), file); }

std::string DecompressManager::GetInPath(const std::string& file) {
    // On Android every file gets the same path, that of the archive, and the worker finds the
    // entry by the task's file name.
    return IsAndroid() ? Device::ApplicationArchive() : GP_Util::StreamingAssetsPath() + "/compressed/" + file;
}

int64_t DecompressManager::GetAndroidOffset(const std::string& file) {
    if (!IsAndroid()) return 0;
    // Android's `openFd` works only for assets stored without compression. The descriptor is open
    // just long enough to read the offset.
    const JavaValue descriptor = Java::CurrentActivity()->Call("getAssets")->Call("openFd", {"compressed/" + file});
    const int64_t offset = descriptor->Call("getStartOffset").AsLong();
    descriptor->Call("close");
    return offset;
}

}  // namespace noxa
