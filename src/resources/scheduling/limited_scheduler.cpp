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

auto LimitedConcurrencyLevelTaskScheduler::QueueTask(std::function<void()> job) -> Ticket {
    const std::lock_guard lock(m_Mutex);
    m_Tasks.emplace(m_NextTicket, std::move(job));
    if (m_Workers < m_MaxDegreeOfParallelism) {
        ++m_Workers;
        ThreadPool().Post([self = shared_from_this()] { self->Work(); });
    }
    return m_NextTicket++;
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
    const std::lock_guard lock(m_Mutex);
    if (m_Tasks.empty() || ShutdownToken().stop_requested()) {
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

}  // namespace noxa
