#pragma once

#include <chrono>
#include <cstddef>
#include <functional>
#include <stop_token>
#include <string>

#include "engine/core/error.h"

namespace noxa {

using CancelSource = std::stop_source;
using CancelToken = std::stop_token;

inline void ThrowIfCancelled(const CancelToken& cancel) {
    if (cancel.stop_requested()) throw Cancelled();
}

/// Blocks the calling thread. Answers false if `cancel` or the application's shut-down cut the sleep short.
bool SleepFor(std::chrono::milliseconds duration, const CancelToken& cancel = {});

/// Is cancelled when the application starts to shut down. Work that runs long or blocks must watch it.
CancelToken ShutdownToken();

/// The thread that made the application and runs its frames.
class MainThread {
public:
    static bool IsCurrent();
    /// Runs `job` at the start of the next frame, or in this frame's "routines and tasks" phase if that is still to
    /// come, or, while the loop waits for the next frame, as soon as it wakes. Any thread may call it.
    static void Post(std::function<void()> job);
    /// Says that something the main thread waits for may have come: a job posted to it, or a job of the pool ended.
    /// The frame loop, waiting for the next frame, wakes and lets what waits go on (`Application::Woken`). Any
    /// thread may call it.
    static void Wake();
};

/// Somewhere to run jobs.
class Scheduler {
public:
    virtual ~Scheduler() = default;
    virtual void Post(std::function<void()> job) = 0;
};

/// Runs jobs on worker threads. It grows when all are busy, so a job may block or sleep without starving others.
/// A job's exception is logged. At shut-down running jobs are awaited and waiting ones are dropped.
Scheduler& ThreadPool();

/// Runs `body(0)` to `body(count - 1)` on at most `parallelism` threads (0: one a processor), the caller's among
/// them, and returns when all have ended. Failures are thrown as one `AggregateError`.
void ParallelFor(size_t count, const std::function<void(size_t)>& body, int parallelism = 0);

namespace detail {
void StartThreads();
void RunMainThreadJobs();
void RequestShutdown();
void StopThreads();
/// Returns once the pool has no job queued or running, or after `longest`: so that a run at a fixed step sees the work
/// that a frame started end by the next one, however busy the machine is.
void AwaitIdlePool(std::chrono::milliseconds longest);
/// When jobs were given to the pool since the last call, waits until it has none queued or running, but not past
/// `deadline`, and says whether it came to rest in time. False at once when it was given none.
bool AwaitPoolRestUntil(std::chrono::steady_clock::time_point deadline);
/// Waits until `MainThread::Wake` is called, or was since the last return, but not past `deadline`; says which.
bool AwaitWakeUntil(std::chrono::steady_clock::time_point deadline);
}  // namespace detail

}  // namespace noxa
