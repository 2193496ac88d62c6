#include "engine/core/task.h"

#include "engine/core/log.h"
#include "engine/core/service.h"

namespace noxa {
namespace {

/// The tasks that have a frame, oldest first.
struct Unfinished {
    std::mutex mutex;
    std::unordered_map<detail::TaskState*, uint64_t> ages;
    uint64_t lastAge = 0;
};

Unfinished& Tasks() {
    static Unfinished& tasks = *new Unfinished;
    return tasks;
}

bool IsCancellation(const std::exception_ptr& error) {
    try {
        std::rethrow_exception(error);
    } catch (const Cancelled&) {
        return true;
    } catch (...) {
        return false;
    }
}

/// One thread for all delays.
class Timers {
public:
    Task<> Add(std::chrono::milliseconds duration, const CancelToken& cancel) {
        const TaskSource<> source;
        auto onCancel = std::make_unique<OnCancel>(cancel, [source] { source.Fail(std::make_exception_ptr(Cancelled())); });
        const std::scoped_lock lock(m_Mutex);
        m_Due.emplace(Clock::now() + duration, Timer{source, std::move(onCancel)});
        m_Changed = true;
        m_Wake.notify_one();
        return source.GetTask();
    }

private:
    using Clock = std::chrono::steady_clock;
    using OnCancel = std::stop_callback<std::function<void()>>;
    struct Timer {
        TaskSource<> source;
        std::unique_ptr<OnCancel> onCancel;
    };

    void Run(const std::stop_token& stop) {
        std::unique_lock lock(m_Mutex);
        while (!stop.stop_requested()) {
            const auto next = m_Due.empty() ? Clock::now() + std::chrono::hours(1) : m_Due.begin()->first;
            if (next > Clock::now()) {
                m_Wake.wait_until(lock, stop, next, [this] { return std::exchange(m_Changed, false); });
                continue;
            }
            auto due = m_Due.extract(m_Due.begin());
            lock.unlock();
            due.mapped().source.Succeed();
            due = {};
            lock.lock();
        }
    }

    std::mutex m_Mutex;
    std::condition_variable_any m_Wake;
    std::multimap<Clock::time_point, Timer> m_Due;
    bool m_Changed = false;
    std::jthread m_Thread{[this](const std::stop_token& stop) { Run(stop); }};
};

}  // namespace

namespace detail {

TaskState::~TaskState() {
    if (m_Error && !m_Observed && !IsCancellation(m_Error)) Log::Exception(m_Error, "Task");
}

void TaskState::AttachFrame(std::coroutine_handle<> handle, ObjectRef owner) {
    frame = handle;
    subject = std::move(owner);
    const std::scoped_lock lock(Tasks().mutex);
    Tasks().ages.emplace(this, ++Tasks().lastAge);
}

void TaskState::DestroyFrame() {
    {
        const std::scoped_lock lock(Tasks().mutex);
        Tasks().ages.erase(this);
    }
    if (const auto handle = std::exchange(frame, nullptr)) handle.destroy();
}

void TaskState::Resume() {
    if (!frame) return;
    if (!subject.IsDestroyed()) return frame.resume();
    DestroyFrame();
    Finish(std::make_exception_ptr(Cancelled()));
}

void TaskState::Finish(std::exception_ptr error) {
    std::vector<std::function<void()>> waiters;
    {
        const std::scoped_lock lock(m_Mutex);
        m_Error = std::move(error);
        m_Done.store(true, std::memory_order_release);
        waiters.swap(m_Waiters);
    }
    m_Finished.notify_all();
    for (const auto& waiter : waiters) RunLogged(waiter);
}

bool TaskState::AddWaiter(std::function<void()> waiter) {
    const std::scoped_lock lock(m_Mutex);
    if (m_Done) return false;
    m_Waiters.push_back(std::move(waiter));
    return true;
}

void TaskState::Block() {
    const CancelToken shutdown = ShutdownToken();
    const std::stop_callback wake(shutdown, [this] {
        const std::scoped_lock lock(m_Mutex);
        m_Finished.notify_all();
    });
    std::unique_lock lock(m_Mutex);
    m_Finished.wait(lock, [&] { return m_Done || shutdown.stop_requested(); });
    if (!m_Done) throw Cancelled();
}

std::exception_ptr TaskState::ObserveError() {
    if (!IsDone()) return nullptr;
    m_Observed = true;
    return m_Error;
}

void TaskState::ThrowUnlessSucceeded() {
    if (!IsDone()) throw Error("The task is not finished yet");
    if (const auto error = ObserveError()) std::rethrow_exception(error);
}

void AbandonTasks() {
    // Newest first: a task may refer to the locals of the older one that awaits it.
    std::map<uint64_t, std::shared_ptr<TaskState>, std::greater<>> tasks;
    {
        const std::scoped_lock lock(Tasks().mutex);
        for (const auto& [task, age] : Tasks().ages) tasks.emplace(age, task->shared_from_this());
    }
    // All are disarmed before any is destroyed, so that no destructor can resume one of them.
    std::vector<std::coroutine_handle<>> frames;
    for (const auto& [age, task] : tasks) {
        frames.push_back(std::exchange(task->frame, nullptr));
        task->DestroyFrame();
    }
    for (const auto frame : frames) frame.destroy();
}

}  // namespace detail

Task<> Delay(std::chrono::milliseconds duration, CancelToken cancel) {
    return Service<Timers>().Add(duration, cancel);
}

Task<> WhenAll(std::vector<Task<>> tasks) {
    std::exception_ptr first;
    for (const Task<>& task : tasks) {
        try {
            co_await task;
        } catch (...) {
            if (!first) first = std::current_exception();
        }
    }
    if (first) std::rethrow_exception(first);
}

}  // namespace noxa
