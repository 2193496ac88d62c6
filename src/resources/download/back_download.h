#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/signal.h"
#include "engine/core/task.h"
#include "resources/download/download_package.h"

namespace noxa {

/// Fetches the runtime files that a partial install lacks, while the game runs: the base resources first, then what
/// a package or the loader asks for, then the rest. A file is retried until it arrives with the right length and CRC,
/// except that a base-resource file waits for the player after a few failures.
/// The workers run on the pool and end with the application; everything here is for the main thread.
class GP_BackDownload {
public:
    /// The priority stacks; the first is the most urgent.
    static constexpr int kBaseResourceStack = 0;
    static constexpr int kRequestedStack = 1;
    static constexpr int kPreloadStack = 2;
    static constexpr int kRestStack = 3;
    static constexpr int TaskStackCount = 4;
    /// A base-resource file that no mirror delivers this many times in a row waits for `RetryHeldDownloads`, since the
    /// launcher waits for it and only the player can say whether to go on.
    static constexpr int kBaseResourceFailureLimit = 3;

    /// Works out what is missing from `LoaderSettings::CacheFileList`, and reads the package table; a malformed table
    /// fails the task. Once it has succeeded, further calls do nothing. The variants have their dot.
    static Task<> InitializeAsync(std::string cacheFolder, std::vector<std::string> downloadUrls,
                                  std::string currentVariant, std::string defaultVariant);
    /// Call it when the file list has been replaced. Before the download has started, the next `InitializeAsync` looks
    /// at the list again. After that the files of the old list are no longer taken; once their transfers in flight have
    /// ended, the download plans again from the new list and goes on, with new workers if the old ones were done.
    static void ForgetPlan();
    static void StartDownload();
    /// `workers` counts the dispatcher, so the default of 1 downloads nothing; each of the others has up to
    /// `filesEach` files in flight. A worker that is no longer wanted ends for good.
    static void SetParallelNum(uint32_t workers, uint32_t filesEach);
    /// Only keeps further workers from starting; those that run go on.
    static void StopDownload();
    static void Uninitialize() { StopDownload(); }

    static bool IsDownloading();
    /// Every file is present. The dispatcher looks every five seconds, when it also saves the file list.
    static bool IsDone();
    /// Fires once, through `MainThreadQueue`, after that.
    static Signal<>& allCompletedHandler();

    /// Bytes present, bytes in all, speed, speed.
    static Vector4 GetDownloadProgress();
    /// The bytes of the base resources that were missing at the start; 0 before that.
    static int64_t GetBaseResSize();
    /// Appends the progress to the launcher screen's debug text.
    static void OnUpdateDebugInfo(std::string& info);

    /// The download of a path below "res"; null if the file is present or not downloaded at all.
    static std::shared_ptr<GP_BackDownloadRequest> GetDownloadRequest(std::string_view path);
    /// Null for an unknown name.
    static std::shared_ptr<GP_PackageDownloadRequest> GetPackageDownloadRequest(std::string_view packageName);
    /// Whether a base-resource file has failed `kBaseResourceFailureLimit` times and is no longer tried.
    static bool HasHeldDownloads();
    /// Tries those files again, each with a fresh count of failures.
    static void RetryHeldDownloads();

    /// Puts a missing file on top of the stack `weight`, unless it waits in a more urgent one.
    static void SetPriority(const std::shared_ptr<GP_BackDownloadRequest>& request, int weight);
};

}  // namespace noxa
