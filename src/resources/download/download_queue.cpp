#include "resources/download/download_queue.h"

namespace noxa {

void DownloadQueue::AddToTaskStacks(const std::shared_ptr<GP_BackDownloadRequest>& task, int weight) {
    const int stack = std::clamp(weight, 0, GP_BackDownload::TaskStackCount - 1);
    if (task->TaskState < stack) return;
    task->TaskState = stack;
    Push({task, stack});
}

std::optional<DownloadQueue::Claim> DownloadQueue::GetNextRequest(
    int threadIndex, std::vector<std::shared_ptr<GP_BackDownloadRequest>>& dropped) {
    const std::lock_guard lock(m_Mutex);
    for (int index = 0; index < GP_BackDownload::TaskStackCount; ++index) {
        for (auto& stack = m_Stacks[index]; !stack.empty();) {
            auto task = std::move(stack.back());
            stack.pop_back();
            int owner = GP_BackDownloadRequest::kNoWorker;
            if (!task->IsDone() && !task->Abandoned && task->ThreadIndex.compare_exchange_strong(owner, threadIndex)) {
                return Claim{std::move(task), index};
            }
            dropped.push_back(std::move(task));
        }
    }
    return std::nullopt;
}

void DownloadQueue::Clear() {
    const std::lock_guard lock(m_Mutex);
    m_Stacks = {};
}

void DownloadQueue::Return(const Claim& claim) {
    claim.task->DownloadSize = 0;
    claim.task->ThreadIndex = GP_BackDownloadRequest::kNoWorker;
    Push(claim);
}

uint64_t DownloadQueue::Changes() const {
    const std::lock_guard lock(m_Mutex);
    return m_Changes;
}

void DownloadQueue::WaitForChange(uint64_t seen, const CancelToken& cancel) const {
    std::unique_lock lock(m_Mutex);
    m_Changed.wait(lock, cancel, [&] { return m_Changes != seen; });
}

void DownloadQueue::Notify() {
    const std::lock_guard lock(m_Mutex);
    ++m_Changes;
    m_Changed.notify_all();
}

void DownloadQueue::Push(const Claim& claim) {
    {
        const std::lock_guard lock(m_Mutex);
        m_Stacks[claim.stack].push_back(claim.task);
    }
    Notify();
}

}  // namespace noxa
