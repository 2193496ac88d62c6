/*
 * Runs jobs on a pool of workers that grows on demand, and queues other jobs for the main thread
 * to run when it asks for them. All of it hangs on the one `Threads` object behind `State()`. A
 * job posted to the main thread, or the end of one handed to the pool with `Post`, rings the
 * `Wakeup` on which the main thread can sleep. Stopping drops the waiting jobs, joins the workers
 * and refuses new jobs until `StartThreads` runs again.
 */
#include "engine/core/threads.h"

#include <pthread.h>

#include "engine/core/log.h"
#include "engine/core/pool_thread.h"

namespace noxa {
namespace {

using Job = std::function<void()>;

/// What the main thread sleeps on between frames.
class Wakeup {
public:
    void Ring() {
        const std::scoped_lock lock(m_Mutex);
        // Stays set until `AwaitUntil` takes it, so a ring that comes before the wait is not lost;
        // several rings before it count as one.
        m_Rung = true;
        m_Rang.notify_one();
    }

    bool AwaitUntil(std::chrono::steady_clock::time_point deadline) {
        std::unique_lock lock(m_Mutex);
        const bool rung = m_Rang.wait_until(lock, deadline, [this] { return m_Rung; });
        m_Rung = false;
        return rung;
    }

private:
    std::mutex m_Mutex;
    std::condition_variable m_Rang;
    bool m_Rung = false;
};

Wakeup& MainWakeup();

class GrowingPool final : public Scheduler {
public:
    ~GrowingPool() override { Stop(); }

    void Post(Job job) override { Add(std::move(job), true); }
    /// A job that whoever posts it waits for before going on, which is then no work handed on to a later frame.
    void PostAwaited(Job job) { Add(std::move(job), false); }

    void Add(Job job, bool handedOn) {
        const std::scoped_lock lock(m_Mutex);
        if (m_Stopped) return;
        m_Jobs.push_back({std::move(job), handedOn});
        if (handedOn) ++m_PostedSinceAsked;
        // `m_Idle` still includes workers that were woken but have not yet taken their job, hence
        // the comparison with the whole queue: with two idle workers, a third queued job starts a
        // thread. The new worker is counted as idle before it runs, which balances the decrement
        // in `Work`. At the limit, jobs wait in the queue.
        if (m_Jobs.size() > m_Idle && m_Workers.size() < kMaxWorkers) {
            ++m_Idle;
            m_Workers.emplace_back([this] { Work(); });
        }
        m_Wake.notify_one();
    }

    void Start() {
        const std::scoped_lock lock(m_Mutex);
        m_Stopped = false;
    }

    void AwaitIdle(std::chrono::milliseconds longest) {
        std::unique_lock lock(m_Mutex);
        m_Settled.wait_for(lock, longest, [this] { return IsAtRest(); });
    }

    bool AwaitRestUntil(std::chrono::steady_clock::time_point deadline) {
        std::unique_lock lock(m_Mutex);
        // Asking resets the count, even if the wait then times out. Jobs from `PostAwaited` are
        // not in it.
        if (std::exchange(m_PostedSinceAsked, 0) == 0) return false;
        return m_Settled.wait_until(lock, deadline, [this] { return IsAtRest(); });
    }

    void Stop() {
        // The order of these locals matters. They are destroyed in reverse: the lock is released
        // first, then the workers are joined, then the dropped jobs are destroyed. Joining under
        // the lock would deadlock, because a worker needs the mutex to see `m_Stopped` and leave.
        std::deque<Queued> dropped;
        std::vector<std::jthread> workers;
        const std::scoped_lock lock(m_Mutex);
        m_Stopped = true;
        dropped.swap(m_Jobs);
        workers.swap(m_Workers);
        m_Wake.notify_all();
    }

private:
    static constexpr size_t kMaxWorkers = 64;

    struct Queued {
        Job job;
        bool handedOn;
    };

    bool IsAtRest() const { return m_Stopped || (m_Jobs.empty() && m_Idle == m_Workers.size()); }

    void Work() {
        pthread_setname_np(pthread_self(), "Pool");
        detail::onPoolThread = true;
        std::unique_lock lock(m_Mutex);
        while (true) {
            m_Wake.wait(lock, [this] { return m_Stopped || !m_Jobs.empty(); });
            // Comes before the check for the stop, so that leaving workers take themselves off the
            // count and a restarted pool begins at zero.
            --m_Idle;
            if (m_Stopped) return;
            Queued queued = std::move(m_Jobs.front());
            m_Jobs.pop_front();
            lock.unlock();
            RunLogged(queued.job, "Thread pool");
            // Destroys what the job captured while the mutex is free, since a destructor may post
            // again, and before this worker counts as idle.
            queued.job = nullptr;
            // What it handed on may be what the main thread waits for; an awaited job's caller is awake.
            if (queued.handedOn) MainWakeup().Ring();
            lock.lock();
            ++m_Idle;
            if (m_Jobs.empty() && m_Idle == m_Workers.size()) m_Settled.notify_all();
        }
    }

    std::mutex m_Mutex;
    std::condition_variable m_Wake;
    std::condition_variable m_Settled;
    std::deque<Queued> m_Jobs;
    std::vector<std::jthread> m_Workers;
    size_t m_Idle = 0;
    size_t m_PostedSinceAsked = 0;  // Jobs given since `AwaitRestUntil` last asked.
    bool m_Stopped = false;
};

struct Threads {
    std::mutex mutex;
    std::vector<Job> mainJobs;
    bool acceptsMainJobs = true;
    CancelSource shutdown;
    Wakeup mainWakeup;  // Before the pool, whose threads ring it until they are joined.
    GrowingPool pool;
};

Threads& State() {
    static Threads threads;
    return threads;
}

Wakeup& MainWakeup() {
    return State().mainWakeup;
}

std::thread::id mainThread = std::this_thread::get_id();

}  // namespace

CancelToken ShutdownToken() {
    return State().shutdown.get_token();
}

bool SleepFor(std::chrono::milliseconds duration, const CancelToken& cancel) {
    CancelSource either;
    // Joins both reasons to wake into one token. If either was already cancelled, its callback
    // runs during construction and the wait ends at once.
    const auto wake = [&] { either.request_stop(); };
    const std::stop_callback onCancel(cancel, wake);
    const std::stop_callback onShutdown(ShutdownToken(), wake);

    std::mutex mutex;
    std::unique_lock lock(mutex);
    std::condition_variable_any().wait_for(lock, either.get_token(), duration, [] { return false; });
    return !either.stop_requested();
}

bool MainThread::IsCurrent() {
    return std::this_thread::get_id() == mainThread;
}

void MainThread::Post(Job job) {
    {
        const std::scoped_lock lock(State().mutex);
        if (!State().acceptsMainJobs) return;
        State().mainJobs.push_back(std::move(job));
    }
    Wake();
}

void MainThread::Wake() {
    MainWakeup().Ring();
}

Scheduler& ThreadPool() {
    return State().pool;
}

void ParallelFor(size_t count, const std::function<void(size_t)>& body, int parallelism) {
    // Shared, because a helper job may only start when all the work is done.
    struct Loop {
        std::mutex mutex;
        std::condition_variable finished;
        size_t next = 0;
        size_t done = 0;
        std::vector<std::exception_ptr> errors;
    };
    const auto loop = std::make_shared<Loop>();
    // `body` is held by reference although a helper may start after the caller has returned. That
    // helper finds `next` equal to `count` and never touches it. The mutex is free while `body`
    // runs, and a failure does not keep the other indices from running.
    const auto work = [loop, count, &body] {
        std::unique_lock lock(loop->mutex);
        while (loop->next < count) {
            const size_t index = loop->next++;
            lock.unlock();
            std::exception_ptr error;
            try {
                body(index);
            } catch (...) {
                error = std::current_exception();
            }
            lock.lock();
            if (error) loop->errors.push_back(std::move(error));
            if (++loop->done == count) loop->finished.notify_all();
        }
    };

    // The count may be unknown and reported as 0; then no helper is posted and the caller does all
    // the work. Otherwise the caller is one of the threads: 4 threads for 3 indices make two
    // helpers.
    const size_t threads = parallelism > 0 ? parallelism : std::thread::hardware_concurrency();
    // The loop is over when this returns, so the helpers hand nothing on to whoever waits for the pool to rest.
    for (size_t helper = 1; helper < std::min(threads, count); ++helper) State().pool.PostAwaited(work);
    work();
    std::unique_lock lock(loop->mutex);
    loop->finished.wait(lock, [&] { return loop->done == count; });
    if (!loop->errors.empty()) throw AggregateError(std::move(loop->errors));
}

void detail::StartThreads() {
    mainThread = std::this_thread::get_id();
    // A stop request cannot be withdrawn, so a restart needs a new source. Tokens taken from the
    // old one stay cancelled.
    if (State().shutdown.stop_requested()) State().shutdown = {};
    State().acceptsMainJobs = true;
    State().pool.Start();
}

void detail::RunMainThreadJobs() {
    std::vector<Job> jobs;
    {
        const std::scoped_lock lock(State().mutex);
        // Taking the whole list lets jobs run without the mutex and post more; those wait for the
        // next call.
        jobs.swap(State().mainJobs);
    }
    for (const Job& job : jobs) RunLogged(job);
}

void detail::RequestShutdown() {
    State().shutdown.request_stop();
}

void detail::AwaitIdlePool(std::chrono::milliseconds longest) {
    State().pool.AwaitIdle(longest);
}

bool detail::AwaitPoolRestUntil(std::chrono::steady_clock::time_point deadline) {
    return State().pool.AwaitRestUntil(deadline);
}

bool detail::AwaitWakeUntil(std::chrono::steady_clock::time_point deadline) {
    return MainWakeup().AwaitUntil(deadline);
}

void detail::StopThreads() {
    // Joins the workers first; what their last jobs post to the main thread is dropped below.
    // `dropped` outlives the lock, so destructors of the jobs may call `MainThread::Post`.
    State().pool.Stop();
    std::vector<Job> dropped;
    const std::scoped_lock lock(State().mutex);
    State().acceptsMainJobs = false;
    dropped.swap(State().mainJobs);
}

}  // namespace noxa
