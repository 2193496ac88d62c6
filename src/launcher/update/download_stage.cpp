/*
 * Compares the server's list with the local one, queues what has to be fetched, and lets a fixed
 * number of workers empty the queue while the caller reports progress frame by frame. A worker
 * transfers files one after another and hands them in batches to checking tasks. A failed transfer
 * or check puts its file back into the shared queue, which a mutex guards. A missing file, too
 * many failures or an unexpected exception cancels the whole attempt, and workers and the waiting
 * caller notice that through the common stop token.
 */
#include "engine/core/text.h"
#include "engine/core/waits.h"
#include "launcher/screen/launcher_ui.h"
#include "launcher/update/update_attempt.h"
#include "resources/base/patcher_log.h"
#include "resources/base/patcher_util.h"
#include "resources/download/http_connection.h"

namespace noxa {
namespace {

constexpr int kNotFound = 404;
/// Waking a thread for each small file would cost the transfers more than it gains.
constexpr size_t kCheckBatch = 64;
/// The pause before a repeat is this times the file's failures.
constexpr std::chrono::milliseconds kRetryPause{300};

}  // namespace

Task<> UpdateAttempt::StartDownloadRes() {
    GP_LauncherUI::ProgressData().Reset(GP_CODE::Outer_DownloadRes);
    // The queue has to be full before the workers start, since one that finds it empty ends. It is
    // also filled without the lock, as no worker runs yet.
    co_await GetDownloadFileListAsync();
    for (int worker = 0; worker < kThreadLimit; ++worker) m_Workers.push_back(DownloadFileThread());
    co_await WaitForAllDownloadTask();
}

Task<> UpdateAttempt::GetDownloadFileListAsync() {
    const auto comparison =
        RunOnPool([server = m_ServerList, local = m_LocalList] { return UpdateSet::Between(*server, *local); });
    UpdateSet set = co_await comparison;
    // All files of the set are kept for the later install steps, while the queue gets just those
    // that must be downloaded.
    m_DownloadContent = std::move(set.files);
    m_DowloadProgressY = set.downloadSize;
    for (File& file : set.downloads) m_TaskQueue.push_back({.file = std::move(file)});
}

Task<> UpdateAttempt::DownloadFileThread() {
    // The coroutine itself holds no more than a plain `this`, so this reference keeps the attempt
    // alive until the worker ends.
    const auto keepAlive = shared_from_this();
    co_await ToPool();
    try {
        co_await DrainQueue();
    } catch (const Cancelled&) {
        Cancel();
    } catch (const std::exception& error) {
        GP_Debug::LogException(error);
        Cancel();
    }
    // Reached after a failure too, so the count comes to kThreadLimit however the workers end.
    ++m_FinishThreads;
}

/// Checking a compressed file means decoding it, so the checks run beside the transfers instead of between them. One
/// that fails puts its file back, and so the worker looks at the queue again when they have ended.
Task<> UpdateAttempt::DrainQueue() {
    auto download = TakeDownload();
    while (download) {
        std::vector<Task<>> checks;
        std::vector<Download> unchecked;
        while (download) {
            const Task<bool> transfer = DoRequest(*download);
            const bool arrived = co_await transfer;
            if (arrived) unchecked.push_back(*download);
            download = TakeDownload();
            // Gathers until the batch is full or the queue has nothing more. If one worker fetches
            // 150 files without a failure, checks start after 64, 128 and 150.
            if (download && unchecked.size() < kCheckBatch) continue;
            for (const Download& each : std::exchange(unchecked, {})) {
                checks.push_back(
                    m_Factory.StartNew(std::bind_front(&UpdateAttempt::CheckDownload, shared_from_this(), each)));
            }
        }
        const Task<> checked = WhenAll(std::move(checks));
        co_await checked;
        download = TakeDownload();
    }
}

std::optional<UpdateAttempt::Download> UpdateAttempt::TakeDownload() {
    const std::lock_guard lock(m_QueueMutex);
    // A stop looks like an empty queue to the worker, which then starts no further transfer.
    if (m_TaskQueue.empty() || m_TokenSource.stop_requested()) return std::nullopt;
    Download next = std::move(m_TaskQueue.front());
    m_TaskQueue.pop_front();
    return next;
}

Task<bool> UpdateAttempt::DoRequest(Download download) {
    // The wait grows with the failures: 300 ms before the first repeat, 600 ms before the second.
    if (download.failures > 0) co_await Delay(kRetryPause * download.failures, m_TokenSource.get_token());
    const DownloadedFile& file = *download.file;
    GP_Util::AutoCreateFolder(file.CachePath());

    std::vector<std::string> mirrors = m_BaseURLs;
    // With three mirrors and firstMirror 4, the second comes first, then the third and the first.
    // The test for an empty list avoids a division by zero.
    if (!mirrors.empty()) std::ranges::rotate(mirrors, mirrors.begin() + download.firstMirror % mirrors.size());
    const auto count = [self = shared_from_this(), lastSize = int64_t{0}](HttpRequest& request) mutable {
        const int64_t size = request.ProgressX;
        // Adds the change since the last report: 100 and then 250 add 100 and 150. If a transfer
        // falls back to 40, the difference of -210 takes the lost bytes off again.
        self->m_DowloadProgressX += size - std::exchange(lastSize, size);
    };
    const auto request =
        HttpConnection::Get(std::move(mirrors), file.ServerPath(), file.CachePath(), m_TokenSource, count);
    co_await request->Send();

    if (!request->IsError()) co_return true;
    if (ShutdownToken().stop_requested()) Cancel();
    // A stopped transfer also ends in an error, so this comes before the file would be logged and
    // charged with a failure.
    if (m_TokenSource.stop_requested()) co_return false;
    if (isExceptionCanNotHandle(request->Exception(), request->ErrorStatusCode(), file.ServerPath())) {
        Cancel();
    } else {
        RetryOrGiveUp(std::move(download));
    }
    co_return false;
}

void UpdateAttempt::CheckDownload(Download download) {
    if (download.file->Verify()) return;
    const auto mismatch = std::make_exception_ptr(Error("The file does not have the listed length and CRC"));
    // Called for its log entry. The status 0 is not kNotFound, so the result would be false.
    isExceptionCanNotHandle(mismatch, 0, download.file->ServerPath());
    // The repeat begins with another mirror, as the one that sent the wrong content may send it
    // again.
    ++download.firstMirror;
    RetryOrGiveUp(std::move(download));
}

bool UpdateAttempt::isExceptionCanNotHandle(const std::exception_ptr& error, int statusCode,
                                            const std::string& serverPath) const {
    const bool missing = statusCode == kNotFound;
    GP_Debug::LogError("[GP_Platform] DonwloadAsync error, baseUrls: {0}, path: {1}, missing: {2}, exception: {3}",
                       text::Join(m_BaseURLs, "\n"), serverPath, missing, ErrorText::Of(error).ToString());
    return missing;
}

void UpdateAttempt::RetryOrGiveUp(Download download) {
    // Failed transfers and failed checks share this count. At the limit the whole attempt is
    // cancelled, not just this file.
    if (++download.failures == kFailureLimit) return Cancel();
    const std::lock_guard lock(m_QueueMutex);
    m_TaskQueue.push_front(std::move(download));
}

Task<> UpdateAttempt::WaitForAllDownloadTask() {
    GP_LauncherUI::ProgressData().Y = static_cast<float>(m_DowloadProgressY);
    // Also returns on a stop, so coming back does not mean that all files arrived.
    while (m_FinishThreads < kThreadLimit && !m_TokenSource.stop_requested()) {
        ReportProgress(m_DowloadProgressX, m_DowloadProgressY);
        co_await NextFrame();
    }
}

}  // namespace noxa
