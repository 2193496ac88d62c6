/*
 * Copies the package's files of the highest priority into the data folder, then decodes the
 * compressed ones on the pool. CopyFiles walks the list and hands each chosen file to Release,
 * which copies it, notes it for decoding, or does both. DecodeFiles works from those notes,
 * m_DecodeList and m_DecodeSize, so it has to run on the same object after CopyFiles has ended.
 */
#include "launcher/install/package_release.h"

#include "engine/core/scope_exit.h"
#include "engine/core/waits.h"
#include "launcher/screen/launcher_ui.h"
#include "resources/base/patcher_log.h"
#include "resources/base/patcher_util.h"
#include "resources/download/request.h"
#include "resources/scheduling/task_ex.h"

namespace noxa {
namespace {

constexpr int kItemsPerFrame = 1000;
/// The list does not say how long a file is once decoded, so the bar guesses.
constexpr float kGuessedRatio = 8;
constexpr float kSampleSeconds = 0.2f;

// Sets the bar to the sum of all coders' output at each sample. The loop has no end of its own, so
// DoDecompressFiles has to stop it.
Routine ShowDecodeProgress(std::vector<std::shared_ptr<GP_Coder>> coders) {
    while (true) {
        int64_t written = 0;
        for (const auto& coder : coders) written += coder->TotalSize;
        GP_LauncherUI::ProgressData().X = static_cast<float>(written);
        co_await RealSeconds(kSampleSeconds);
    }
}

}  // namespace

Task<> PackageRelease::CopyFiles(std::shared_ptr<GP_FileListHandle> localFileList, Visitor beforeEach) {
    const std::string otherScripts = GP_Util::LuaIngoreFileName();
    int walked = 0;
    for (const auto& entry : localFileList->Content) {
        const std::shared_ptr<GP_FileListItem>& item = entry.second;
        GP_LauncherUI::ProgressData().IncreaseValue();
        // Yields before the first entry, then before the 1001st, the 2001st and so on, so that a
        // long list does not freeze the screen.
        if (walked++ % kItemsPerFrame == 0) co_await NextFrame();
        if (!item->Existed() || !item->ForRuntime()) continue;
        if (beforeEach) beforeEach(*item);
        if (item->P == GP_Define::MaxPriority && !item->R.ends_with(otherScripts)) co_await Release(item);
    }
}

// An uncompressed file is only copied. A compressed one is decoded straight from the package,
// except on Android, where it is copied first and `source` becomes `target`, so m_DecodeList maps
// that path to itself.
Task<> PackageRelease::Release(std::shared_ptr<GP_FileListItem> item) {
    std::string source = GP_Util::CombinePath(GP_Util::StreamingAssetsPath(), item->R);
    const std::string target = GP_Util::CombinePath(GP_Util::PersistentDataPath(), item->R);
    // On Android the package is an archive, whose files the decoder cannot open.
    if (!item->Compressed() || GP_Util::RealPlatform() == Platform::Android) {
        const auto copy = GP_Request::Create(target, source, "");
        co_await copy->RequestFile(/*ignoreCache=*/true, /*autoCacheFile=*/true);
        if (copy->IsError()) throw Error(Format("Cannot release {0}: {1}", item->R, copy->GetErrorStr()));
        source = target;
    }
    if (!item->Compressed()) co_return;
    GP_Util::AutoCreateFolder(target);
    m_DecodeList[source] = target;
    m_DecodeSize += item->L;
}

Task<> PackageRelease::DecodeFiles(std::string logName) {
    GP_LauncherUI::ProgressData().Reset(GP_CODE::Outer_Decompress, 0, kGuessedRatio * static_cast<float>(m_DecodeSize));
    const Stopwatch watch;
    co_await DoDecompressFiles(GP_CodeType::LZMAZip, m_DecodeList);
    GP_Debug::Log("[GP_Launcher] clean application, {0}, count: {1}, size: {2}, duration: {3}", logName,
                  m_DecodeList.size(), GP_Util::FormatSize(m_DecodeSize), watch.Milliseconds());
}

Task<> PackageRelease::DoDecompressFiles(GP_CodeType type, Paths files) {
    // The pool itself would grow a thread, with a dictionary of its own, for every file.
    TaskFactory factory;
    CancelSource unused;
    TaskEx::CreateLimitedTaskFactory(factory, unused, 0);
    // Set after the factory is filled in, so that the tasks follow the shutdown and not `unused`,
    // which nothing here cancels.
    factory.token = ShutdownToken();

    std::vector<std::shared_ptr<GP_Coder>> coders;
    std::vector<Task<>> tasks;
    for (const auto& paths : files) {
        const auto coder = coders.emplace_back(GP_Coder::Get(type));
        tasks.push_back(factory.StartNew([coder, paths] { GP_Coder::Decode(*coder, paths.first, paths.second); }));
    }
    const Routine progress = ShowDecodeProgress(std::move(coders));
    progress.Start();
    // Also runs when the wait below throws. Otherwise the routine would go on writing to a bar
    // that the next step has reset.
    const ScopeExit stopProgress([&] { progress.Stop(); });
    const Task<> all = WhenAll(std::move(tasks));
    co_await all;
}

}  // namespace noxa
