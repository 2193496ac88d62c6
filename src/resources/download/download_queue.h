#pragma once

#include <array>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <vector>

#include "resources/download/back_download.h"

namespace noxa {

/// The priority stacks of the background downloads, last in first out. A task may wait in several of them, so a
/// worker has to claim it. Any thread may use the queue.
class DownloadQueue {
public:
    struct Claim {
        std::shared_ptr<GP_BackDownloadRequest> task;
        int stack = 0;
    };

    /// Does nothing if the task waits in a more urgent stack.
    void AddToTaskStacks(const std::shared_ptr<GP_BackDownloadRequest>& task, int weight);
    /// Claims the most urgent task that is free and missing. Those that it passes over go to `dropped`.
    std::optional<Claim> GetNextRequest(int threadIndex, std::vector<std::shared_ptr<GP_BackDownloadRequest>>& dropped);
    /// Frees a task after a failure, and puts it back where it came from.
    void Return(const Claim& claim);
    void Clear();

    /// Idle workers sleep on the count of changes: read it, look for work, then wait for it to move on.
    uint64_t Changes() const;
    void WaitForChange(uint64_t seen, const CancelToken& cancel) const;
    /// Counts a change other than a push.
    void Notify();

private:
    void Push(const Claim& claim);

    mutable std::mutex m_Mutex;
    mutable std::condition_variable_any m_Changed;
    uint64_t m_Changes = 0;
    std::array<std::vector<std::shared_ptr<GP_BackDownloadRequest>>, GP_BackDownload::TaskStackCount> m_Stacks;
};

}  // namespace noxa
