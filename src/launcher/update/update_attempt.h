#pragma once

#include <atomic>
#include <deque>
#include <mutex>

#include "engine/core/routine.h"
#include "engine/core/task.h"
#include "launcher/update/update_set.h"
#include "resources/scheduling/limited_scheduler.h"

namespace noxa {

/// One try at bringing the data folder from the local file list to the server's.
///
/// Every step can be repeated, and the list and the version are recorded last, so an attempt that fails or is killed
/// is mended by the next. Its workers share it and may outlive `Run`, which is why a retry makes a new one. Hold it by
/// a `std::shared_ptr`; the public members are for the main thread.
class UpdateAttempt : public std::enable_shared_from_this<UpdateAttempt> {
public:
    using FileList = std::shared_ptr<GP_FileListHandle>;

    /// The number of download workers.
    static constexpr int kThreadLimit = 2;
    /// How many files are checked, decoded or applied at once.
    static constexpr int kTaskLimit = 8;
    /// A file that fails this often cancels the attempt.
    static constexpr int kFailureLimit = 3;

    UpdateAttempt(std::vector<std::string> baseUrls, FileList serverList, FileList localList);

    Task<> Run();
    /// Stops the transfers, and makes `Run` fail at its next step.
    void Cancel() { m_TokenSource.request_stop(); }
    /// Ends once no worker and no task of this attempt touches a file any more.
    Task<> Settled() const { return WhenAll(m_Workers); }

private:
    using File = UpdateSet::File;
    using Files = std::vector<File>;
    using Items = std::vector<std::shared_ptr<GP_FileListItem>>;

    struct Download {
        File file;
        int failures = 0;
        /// Moves on when a mirror delivers wrong bytes, since it would be asked first every time.
        size_t firstMirror = 0;
    };

    void DoCleanCache();
    void ThrowIfCancelled() const;

    // download_stage.cpp
    Task<> StartDownloadRes();
    Task<> GetDownloadFileListAsync();
    Task<> DownloadFileThread();
    Task<> DrainQueue();
    std::optional<Download> TakeDownload();
    /// Answers whether the file arrived.
    Task<bool> DoRequest(Download download);
    void CheckDownload(Download download);
    bool isExceptionCanNotHandle(const std::exception_ptr& error, int statusCode, const std::string& serverPath) const;
    void RetryOrGiveUp(Download download);
    Task<> WaitForAllDownloadTask();

    // local_cache_stage.cpp
    Task<> UpdateLocalCache();
    Task<> DoDecompressFiles(Files& cfgList, Files& luaList);
    Task<> StartDecompressTask(File file);
    Task<> UpdateLocalDB(Files cfgList, Files luaList);
    Routine ProcessListener();
    Task<> UpdateConfigDB(Files cfgList);
    Task<> UpdateLuaPackage(Files luaList);
    void WriteLuaPackage(const Files& luaList);

    Task<> EndUpdateRes();
    Task<> ClearCacheFiles();
    Task<> UpdateLocaVersion();
    void UnionFileList();

    /// Shows a stage's progress, and raises it as a report point.
    static void ReportProgress(int64_t done, int64_t total);

    const std::vector<std::string> m_BaseURLs;
    const FileList m_ServerList;
    const FileList m_LocalList;
    TaskFactory m_Factory;
    CancelSource m_TokenSource;

    /// The tables and the scripts that have left the list.
    Items m_CfgDelList;
    Items m_LuaDelList;
    Files m_DownloadContent;

    std::vector<Task<>> m_Workers;
    std::mutex m_QueueMutex;
    std::deque<Download> m_TaskQueue;
    std::atomic<int> m_FinishThreads = 0;

    /// Bytes received, those of failed transfers included, and bytes to fetch.
    std::atomic<int64_t> m_DowloadProgressX = 0;
    int64_t m_DowloadProgressY = 0;
    /// Tables and scripts applied, and to apply.
    std::atomic<int> m_DecompressProgressX = 0;
    int m_DecompressProgressY = 0;
};

}  // namespace noxa
