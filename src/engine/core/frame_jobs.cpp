#include "engine/core/frame_jobs.h"

#include <pthread.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/service.h"

namespace noxa {
namespace {

/// More helpers than this wait for each other more than they help: a frame's batches are short.
constexpr unsigned kMostHelpers = 3;

/// How long a thread looks out for what it waits for before it sleeps. A frame's batches come a little apart, and
/// waking a sleeping thread takes a good part of a batch; a client without batches has its helpers asleep.
constexpr auto kWatch = std::chrono::microseconds(300);

void Pause() {
#if defined(__x86_64__) || defined(__i386__)
    __builtin_ia32_pause();
#elif defined(__aarch64__)
    asm volatile("yield");
#endif
}

/// Answers whether `happened` came true within `kWatch`.
template <class Test>
bool Watch(const Test& happened) {
    const auto until = std::chrono::steady_clock::now() + kWatch;
    while (!happened()) {
        for (int turn = 0; turn < 16; ++turn) Pause();
        if (std::chrono::steady_clock::now() > until) return happened();
    }
    return true;
}

/// The helpers and the one batch that they work on. Only the thread that holds `m_Leading` starts a batch; the helpers
/// read its description under the mutex and take its jobs one at a time through `next`.
class Crew {
public:
    using Call = void (*)(const void*, size_t);

    Crew() : m_Helpers(std::min(std::max(std::thread::hardware_concurrency(), 1u) - 1, kMostHelpers)) {}

    ~Crew() {
        {
            const std::scoped_lock lock(m_Mutex);
            m_Stopping.store(true, std::memory_order_relaxed);
        }
        m_Wake.notify_all();
        m_Threads.clear();  // Joins them.
    }

    int Helpers() const { return static_cast<int>(m_Helpers); }

    /// Wakes the sleeping helpers to watch for a batch.
    void Alert() {
        if (m_Helpers == 0) return;
        {
            const std::scoped_lock lock(m_Mutex);
            if (m_Threads.empty()) Start();
            if (m_Sleeping == 0) return;
            ++m_Alerts;
        }
        m_Wake.notify_all();
    }

    /// Answers false, having run nothing, if another batch is running.
    bool Lead(size_t count, Call call, const void* context) {
        if (m_Helpers == 0 || m_Leading.exchange(true, std::memory_order_acquire)) return false;
        bool wake = false;
        {
            std::unique_lock lock(m_Mutex);
            if (m_Threads.empty()) Start();
            // Helpers that came too late for the last batch may still be on their way out of it.
            m_Left.wait(lock, [this] { return m_Inside == 0; });
            m_Call = call;
            m_Context = context;
            m_Count = count;
            m_Next.store(0, std::memory_order_relaxed);
            m_Done.store(0, std::memory_order_relaxed);
            m_Generation.store(m_Generation.load(std::memory_order_relaxed) + 1, std::memory_order_release);
            wake = m_Sleeping > 0;
        }
        if (wake) m_Wake.notify_all();
        Work(call, context, count);
        const auto allDone = [&] { return m_Done.load(std::memory_order_acquire) == count; };
        if (!Watch(allDone)) {
            std::unique_lock lock(m_Mutex);
            m_Finished.wait(lock, allDone);
        }
        m_Leading.store(false, std::memory_order_release);
        return true;
    }

    static void RunOne(Call call, const void* context, size_t job) {
        try {
            call(context, job);
        } catch (const std::exception& error) {
            Log::Exception(error, "Frame job");
        }
    }

private:
    void Start() {
        // What has been posted before they start, under the same lock, is still theirs to see.
        const uint64_t generation = m_Generation.load(std::memory_order_relaxed), alerts = m_Alerts;
        m_Threads.reserve(m_Helpers);
        for (unsigned helper = 0; helper < m_Helpers; ++helper)
            m_Threads.emplace_back([=, this] { Help(generation, alerts); });
    }

    void Help(uint64_t seen, uint64_t alerts) {
        pthread_setname_np(pthread_self(), "Frame jobs");
        std::unique_lock lock(m_Mutex);
        bool watching = false;  // Until the first batch or alert: a client that never runs one keeps them asleep.
        while (true) {
            const auto posted = [&] {
                return m_Stopping.load(std::memory_order_relaxed) ||
                       m_Generation.load(std::memory_order_acquire) != seen;
            };
            if (watching && !posted()) {
                lock.unlock();
                Watch(posted);
                lock.lock();
            }
            if (!posted()) {
                ++m_Sleeping;
                m_Wake.wait(lock, [&] { return posted() || m_Alerts != alerts; });
                --m_Sleeping;
            }
            if (m_Stopping.load(std::memory_order_relaxed)) return;
            alerts = m_Alerts;
            watching = true;
            if (m_Generation.load(std::memory_order_relaxed) == seen) continue;  // Alerted: a batch is on its way.
            seen = m_Generation.load(std::memory_order_relaxed);
            ++m_Inside;
            const Call call = m_Call;
            const void* context = m_Context;
            const size_t count = m_Count;
            lock.unlock();
            Work(call, context, count);
            lock.lock();
            if (--m_Inside == 0) m_Left.notify_all();
        }
    }

    void Work(Call call, const void* context, size_t count) {
        size_t done = 0;
        for (size_t job; (job = m_Next.fetch_add(1, std::memory_order_relaxed)) < count; ++done)
            RunOne(call, context, job);
        if (done == 0 || m_Done.fetch_add(done, std::memory_order_acq_rel) + done != count) return;
        // Through the mutex, so that the leader is either still to test its condition or already waiting.
        { const std::scoped_lock lock(m_Mutex); }
        m_Finished.notify_one();
    }

    const unsigned m_Helpers;
    std::atomic<bool> m_Leading = false;
    std::mutex m_Mutex;
    std::condition_variable m_Wake, m_Finished, m_Left;
    std::vector<std::jthread> m_Threads;
    // Written under the mutex; read outside it too, by the helpers that watch.
    std::atomic<bool> m_Stopping = false;
    std::atomic<uint64_t> m_Generation = 0;
    uint64_t m_Alerts = 0;
    int m_Sleeping = 0;
    int m_Inside = 0;
    Call m_Call = nullptr;
    const void* m_Context = nullptr;
    size_t m_Count = 0;
    std::atomic<size_t> m_Next = 0, m_Done = 0;
};

Crew& TheCrew() {
    return Service<Crew>();
}

}  // namespace

int FrameJobs::Helpers() {
    return TheCrew().Helpers();
}

void FrameJobs::Expect() {
    TheCrew().Alert();
}

void FrameJobs::Run(size_t count, Call call, const void* context) {
    if (count > 1 && TheCrew().Lead(count, call, context)) return;
    for (size_t job = 0; job < count; ++job) Crew::RunOne(call, context, job);
}

}  // namespace noxa
