#include "engine/core/frame_jobs.h"

#include <pthread.h>

#include <algorithm>
#include <atomic>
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

/// The helpers and the one batch that they work on. Only the thread that holds `m_Leading` starts a batch; the helpers
/// read its description under the mutex and take its jobs one at a time through `next`.
class Crew {
public:
    using Call = void (*)(const void*, size_t);

    Crew() : m_Helpers(std::min(std::max(std::thread::hardware_concurrency(), 1u) - 1, kMostHelpers)) {}

    ~Crew() {
        {
            const std::scoped_lock lock(m_Mutex);
            m_Stopping = true;
        }
        m_Wake.notify_all();
        m_Threads.clear();  // Joins them.
    }

    int Helpers() const { return static_cast<int>(m_Helpers); }

    /// Answers false, having run nothing, if another batch is running.
    bool Lead(size_t count, Call call, const void* context) {
        if (m_Helpers == 0 || m_Leading.exchange(true, std::memory_order_acquire)) return false;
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
            ++m_Generation;
        }
        m_Wake.notify_all();
        Work(call, context, count);
        {
            std::unique_lock lock(m_Mutex);
            m_Finished.wait(lock, [&] { return m_Done.load(std::memory_order_acquire) == count; });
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
        m_Threads.reserve(m_Helpers);
        for (unsigned helper = 0; helper < m_Helpers; ++helper) m_Threads.emplace_back([this] { Help(); });
    }

    void Help() {
        pthread_setname_np(pthread_self(), "Frame jobs");
        std::unique_lock lock(m_Mutex);
        uint64_t seen = 0;
        while (true) {
            m_Wake.wait(lock, [&] { return m_Stopping || m_Generation != seen; });
            if (m_Stopping) return;
            seen = m_Generation;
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
    bool m_Stopping = false;
    uint64_t m_Generation = 0;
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

void FrameJobs::Run(size_t count, Call call, const void* context) {
    if (count > 1 && TheCrew().Lead(count, call, context)) return;
    for (size_t job = 0; job < count; ++job) Crew::RunOne(call, context, job);
}

}  // namespace noxa
