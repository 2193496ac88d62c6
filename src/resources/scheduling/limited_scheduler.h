#pragma once

#include <functional>
#include <map>
#include <memory>
#include <mutex>

#include "engine/core/task.h"

namespace noxa {

/// Runs jobs on the thread pool in the order of their arrival, at most so many at once. Any thread may use it; hold
/// it by a `std::shared_ptr`.
///
/// Once the application shuts down no further job starts, and those that never will are let go: a job commonly holds
/// what owns the scheduler.
class LimitedConcurrencyLevelTaskScheduler final
    : public Scheduler,
      public std::enable_shared_from_this<LimitedConcurrencyLevelTaskScheduler> {
public:
    using Ticket = uint64_t;

    /// Throws unless the limit is at least 1.
    explicit LimitedConcurrencyLevelTaskScheduler(int maxDegreeOfParallelism);

    int MaximumConcurrencyLevel() const { return m_MaxDegreeOfParallelism; }

    void Post(std::function<void()> job) override { QueueTask(std::move(job)); }
    Ticket QueueTask(std::function<void()> job);
    /// Withdraws a job, and answers whether it was still waiting.
    bool TryDequeue(Ticket ticket) { return static_cast<bool>(Take(ticket)); }
    /// Lets one of this scheduler's jobs run a waiting one in its own place, rather than block on it.
    bool TryExecuteTaskInline(Ticket ticket);

private:
    struct WorkerLoop;
    using Jobs = std::map<Ticket, std::function<void()>>;

    std::function<void()> Take(Ticket ticket);
    /// Empty when there is none, and the calling worker then counts as gone.
    std::function<void()> TakeNextOrRetire();
    void StartWorker();
    void Work();
    /// For a worker loop that the pool dropped unstarted, which it does only when it stops.
    void RetireUnstarted();

    const int m_MaxDegreeOfParallelism;
    std::mutex m_Mutex;
    Jobs m_Tasks;
    Ticket m_NextTicket = 0;
    int m_Workers = 0;
};

/// Starts tasks on one scheduler, bound to one token: once that is cancelled no further task starts, and awaiting
/// such a task throws `Cancelled`.
struct TaskFactory {
    template <class Work>
    auto StartNew(Work work) const {
        return RunOn(*scheduler, std::move(work), token);
    }

    std::shared_ptr<LimitedConcurrencyLevelTaskScheduler> scheduler;
    CancelToken token;
};

}  // namespace noxa
