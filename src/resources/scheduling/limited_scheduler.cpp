#include "resources/scheduling/limited_scheduler.h"

#include "engine/core/log.h"
#include "engine/core/scope_exit.h"

namespace noxa {
namespace {

/// The scheduler whose jobs this thread is running.
thread_local const Scheduler* servedScheduler = nullptr;

}  // namespace

LimitedConcurrencyLevelTaskScheduler::LimitedConcurrencyLevelTaskScheduler(int maxDegreeOfParallelism)
    : m_MaxDegreeOfParallelism(maxDegreeOfParallelism) {
    if (maxDegreeOfParallelism < 1) throw Error("Argument out of range: maxDegreeOfParallelism");
}

/// A worker loop as the pool holds it, shared by the pool's copies of the job.
struct LimitedConcurrencyLevelTaskScheduler::WorkerLoop {
    explicit WorkerLoop(std::shared_ptr<LimitedConcurrencyLevelTaskScheduler> owner) : scheduler(std::move(owner)) {}
    WorkerLoop(const WorkerLoop&) = delete;
    WorkerLoop& operator=(const WorkerLoop&) = delete;
    ~WorkerLoop() {
        if (!ran) scheduler->RetireUnstarted();
    }

    void Run() {
        ran = true;
        scheduler->Work();
    }

    const std::shared_ptr<LimitedConcurrencyLevelTaskScheduler> scheduler;
    bool ran = false;
};

auto LimitedConcurrencyLevelTaskScheduler::QueueTask(std::function<void()> job) -> Ticket {
    Ticket ticket = 0;
    bool startWorker = false;
    {
        const std::lock_guard lock(m_Mutex);
        ticket = m_NextTicket++;
        m_Tasks.emplace(ticket, std::move(job));
        startWorker = m_Workers < m_MaxDegreeOfParallelism;
        if (startWorker) ++m_Workers;
    }
    // Unlocked, since a pool that has stopped drops the loop at once, and so retires it.
    if (startWorker) StartWorker();
    return ticket;
}

void LimitedConcurrencyLevelTaskScheduler::StartWorker() {
    const auto loop = std::make_shared<WorkerLoop>(shared_from_this());
    ThreadPool().Post([loop] { loop->Run(); });
}

bool LimitedConcurrencyLevelTaskScheduler::TryExecuteTaskInline(Ticket ticket) {
    if (servedScheduler != this) return false;
    const auto job = Take(ticket);
    if (job) RunLogged(job);
    return static_cast<bool>(job);
}

std::function<void()> LimitedConcurrencyLevelTaskScheduler::Take(Ticket ticket) {
    const std::lock_guard lock(m_Mutex);
    auto entry = m_Tasks.extract(ticket);
    return entry ? std::move(entry.mapped()) : nullptr;
}

std::function<void()> LimitedConcurrencyLevelTaskScheduler::TakeNextOrRetire() {
    // Destroyed after the lock is released: a job may hold the last reference to what owns this scheduler.
    Jobs dropped;
    const std::lock_guard lock(m_Mutex);
    if (ShutdownToken().stop_requested()) dropped.swap(m_Tasks);
    if (m_Tasks.empty()) {
        --m_Workers;
        return nullptr;
    }
    return std::move(m_Tasks.extract(m_Tasks.begin()).mapped());
}

void LimitedConcurrencyLevelTaskScheduler::Work() {
    servedScheduler = this;
    const ScopeExit leave([] { servedScheduler = nullptr; });
    while (const auto job = TakeNextOrRetire()) RunLogged(job);
}

void LimitedConcurrencyLevelTaskScheduler::RetireUnstarted() {
    Jobs dropped;
    const std::lock_guard lock(m_Mutex);
    --m_Workers;
    // No loop of a stopped pool runs them any more.
    dropped.swap(m_Tasks);
}

}  // namespace noxa
