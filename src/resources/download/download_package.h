#pragma once

#include <atomic>
#include <limits>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "resources/base/progress_data.h"
#include "resources/data/file_list.h"

namespace noxa {

/// The background download of one file. The workers write it while the main thread reads it.
class GP_BackDownloadRequest {
public:
    static constexpr int kNoStack = std::numeric_limits<int>::max();
    static constexpr int kNoWorker = -1;

    explicit GP_BackDownloadRequest(std::shared_ptr<GP_FileListItem> item)
        : FileListItem(std::move(item)), DownloadSize(IsDone() ? FileListItem->L : 0) {}

    bool IsDone() const { return FileListItem->Existed(); }

    const std::shared_ptr<GP_FileListItem> FileListItem;
    /// The bytes that the present attempt has written.
    std::atomic<int64_t> DownloadSize;
    /// The transfers that have failed.
    std::atomic<int> ReTryTime = 0;
    /// The passes over all mirrors in a row that have not delivered it.
    std::atomic<int> FailedRounds = 0;
    /// The most urgent stack that it has been pushed onto.
    std::atomic<int> TaskState = kNoStack;
    /// The worker that has claimed it.
    std::atomic<int> ThreadIndex = kNoWorker;
    /// Its plan has given way to one made from a new file list, so nobody takes it any more.
    std::atomic<bool> Abandoned = false;
};

/// A named group of background downloads, which can be watched and moved forward. Main thread only.
class GP_PackageDownloadRequest {
public:
    using TaskPtr = std::shared_ptr<GP_BackDownloadRequest>;

    static void Describe(TypeBuilder<GP_PackageDownloadRequest>& type);

    explicit GP_PackageDownloadRequest(std::string name) : Name(std::move(name)) {}

    /// Null is ignored.
    void AddTask(TaskPtr request);
    int GetAssetCount() const { return static_cast<int>(m_TaskList.size()); }
    /// Whether every file is present.
    bool IsDone() const;
    /// Bytes present, bytes in all, speed, speed. The first stays below the second until the package is done.
    Vector4 GetDownloadProgress();
    /// Moves the files ahead of those that nobody has asked for. A preload comes after the other requests, and a
    /// package never moves back.
    void RequestDownload(bool preLoad = false);

    const std::string Name;
    /// As of the last `GetDownloadProgress`.
    GP_ProgressData progressData;
    /// The most urgent stack that it has been moved to.
    int BeenRequested = 100;

private:
    std::vector<TaskPtr> m_TaskList;
    int64_t m_DoneWhenAdded = 0;
    int64_t m_TotalSize = 0;
    bool m_Pending = false;  // It has a file that was missing when progress was last looked at.
};

/// Sets a record to the bytes that are there of so many tasks, and samples it. Single precision cannot tell the last
/// bytes of a large total, so `X` is held below `Y` while a file is missing. Answers whether all are present.
bool MeasureDownloads(std::span<const std::shared_ptr<GP_BackDownloadRequest>> tasks, GP_ProgressData& progress);

}  // namespace noxa
