#pragma once

#include <chrono>
#include <condition_variable>
#include <coroutine>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <type_traits>
#include <variant>
#include <vector>

#include "engine/core/coroutine.h"
#include "engine/core/threads.h"
#include "engine/core/waits.h"

namespace noxa {

template <class T = void>
class Task;

namespace detail {
class TaskState : public Coroutine, public std::enable_shared_from_this<TaskState> {
public:
    ~TaskState() override;

    void Resume() override;
    /// Ends the task, failed if there is an error, and runs what waits for it.
    void Finish(std::exception_ptr error);
    /// Only the first claim answers true; the claimant stores the result and calls `Finish`.
    bool Claim() { return !m_Claimed.exchange(true); }
    bool IsDone() const { return m_Done.load(std::memory_order_acquire); }
    /// Answers false, and keeps nothing, if the task is already done.
    bool AddWaiter(std::function<void()> waiter);
    void Block();
    std::exception_ptr ObserveError();
    void ThrowUnlessSucceeded();

    void AttachFrame(std::coroutine_handle<> handle, ObjectRef owner);
    void DestroyFrame();

private:
    std::mutex m_Mutex;
    std::condition_variable m_Finished;
    std::vector<std::function<void()>> m_Waiters;
    std::exception_ptr m_Error;
    std::atomic<bool> m_Claimed = false;
    std::atomic<bool> m_Done = false;
    std::atomic<bool> m_Observed = false;
};

template <class T>
struct TaskResult final : TaskState {
    std::optional<T> value;
};
template <>
struct TaskResult<void> final : TaskState {};

template <class T>
struct TaskPromiseBase {
    std::shared_ptr<TaskResult<T>> state = std::make_shared<TaskResult<T>>();
    void return_value(T value) { state->value.emplace(std::move(value)); }
};
template <>
struct TaskPromiseBase<void> {
    std::shared_ptr<TaskResult<void>> state = std::make_shared<TaskResult<void>>();
    void return_void() const {}
};

/// Destroys every task that is still suspended, without resuming what awaits it.
void AbandonTasks();
}  // namespace detail

/// Work that ends with a result or an error, written as a coroutine.
///
/// It starts at once, inside the call. After a wait it resumes on the main thread if it was there before, and on
/// the pool otherwise; awaiting what is already done goes straight on. The value is a shared handle: it may be
/// dropped (the work goes on, and an error that nobody saw is logged), polled, or awaited by many.
///
/// A member function of an `Object` is never resumed after that object's destruction: it ends as `Cancelled`. What
/// is still suspended at shut-down is destroyed. Take parameters by value, and do not write one as a capturing
/// lambda unless the lambda outlives it.
template <class T>
class Task {
public:
    class promise_type;

    /// An empty task counts as done.
    Task() = default;
    explicit Task(std::shared_ptr<detail::TaskResult<T>> state) : m_State(std::move(state)) {}

    explicit operator bool() const { return m_State != nullptr; }
    bool IsDone() const { return !m_State || m_State->IsDone(); }
    /// The failure of a task that is done; null otherwise.
    std::exception_ptr Failure() const { return m_State ? m_State->ObserveError() : nullptr; }

    /// The result of a task that is done, or its error thrown. A result that cannot be copied is moved out.
    T Result() const {
        if constexpr (std::is_void_v<T>) {
            if (m_State) m_State->ThrowUnlessSucceeded();
        } else {
            if (!m_State) throw Error("An empty task has no result");
            m_State->ThrowUnlessSucceeded();
            if constexpr (std::is_copy_constructible_v<T>) {
                return *m_State->value;
            } else {
                return std::move(*m_State->value);
            }
        }
    }
    /// Blocks a worker thread until the task is done; throws `Cancelled` at shut-down.
    T Block() const {
        if (m_State) m_State->Block();
        return Result();
    }
    /// Runs `action` on the thread that ends the task, or at once if it is done.
    void OnDone(const std::function<void()>& action) const {
        if (!m_State || !m_State->AddWaiter(action)) action();
    }

    bool await_ready() const { return IsDone(); }
    bool await_suspend(Continuation next) const { return std::shared_ptr(m_State)->AddWaiter(std::move(next)); }
    T await_resume() const { return Result(); }

private:
    std::shared_ptr<detail::TaskResult<T>> m_State;
};

template <class T>
class Task<T>::promise_type : public detail::TaskPromiseBase<T> {
    struct Finisher : std::suspend_always {
        void await_suspend(std::coroutine_handle<promise_type> handle) const noexcept {
            const auto state = handle.promise().state;
            auto error = std::move(handle.promise().m_Error);
            state->DestroyFrame();
            state->Finish(std::move(error));
        }
    };

public:
    template <class... Args>
    explicit promise_type(Args&... args) {
        this->state->AttachFrame(std::coroutine_handle<promise_type>::from_promise(*this), detail::SubjectOf(args...));
    }

    Task get_return_object() { return Task(this->state); }
    std::suspend_never initial_suspend() const noexcept { return {}; }
    Finisher final_suspend() const noexcept { return {}; }
    void unhandled_exception() { m_Error = std::current_exception(); }

    std::shared_ptr<detail::Coroutine> Self() const { return this->state; }

private:
    std::exception_ptr m_Error;
};

/// The producing end of a task that a callback or another thread ends. Copies share the task; the first result
/// counts.
template <class T = void>
class TaskSource {
public:
    Task<T> GetTask() const { return Task<T>(m_State); }

    template <class... Result>
    void Succeed(Result&&... result) const {
        const auto state = m_State;
        if (!state->Claim()) return;
        if constexpr (!std::is_void_v<T>) state->value.emplace(std::forward<Result>(result)...);
        state->Finish(nullptr);
    }
    void Fail(std::exception_ptr error) const {
        if (const auto state = m_State; state->Claim()) state->Finish(std::move(error));
    }

private:
    std::shared_ptr<detail::TaskResult<T>> m_State = std::make_shared<detail::TaskResult<T>>();
};

/// Runs `work` on a scheduler. If it is cancelled before it starts, it never does, and the task fails as `Cancelled`.
template <class Work>
auto RunOn(Scheduler& scheduler, Work work, CancelToken cancel = {}) {
    using Result = std::invoke_result_t<Work&>;
    const TaskSource<Result> source;
    scheduler.Post([source, cancel, work = std::make_shared<Work>(std::move(work))] {
        try {
            ThrowIfCancelled(cancel);
            if constexpr (std::is_void_v<Result>) {
                (*work)();
                source.Succeed();
            } else {
                source.Succeed((*work)());
            }
        } catch (...) {
            source.Fail(std::current_exception());
        }
    });
    return source.GetTask();
}

template <class Work>
auto RunOnPool(Work work, CancelToken cancel = {}) {
    return RunOn(ThreadPool(), std::move(work), std::move(cancel));
}

/// `co_await ToPool()` and `co_await ToMainThread()` move the rest of a task to another thread.
struct ToPool : std::suspend_always {
    template <class Promise>
    void await_suspend(std::coroutine_handle<Promise> handle) const {
        ThreadPool().Post([task = handle.promise().Self()] { task->Resume(); });
    }
};
struct ToMainThread : std::suspend_always {
    bool await_ready() const { return MainThread::IsCurrent(); }
    template <class Promise>
    void await_suspend(std::coroutine_handle<Promise> handle) const {
        MainThread::Post([task = handle.promise().Self()] { task->Resume(); });
    }
};

/// `co_await AfterMainThreadJobs()` goes on with the rest of a task on the main thread once it has nothing else to
/// do: after the jobs posted before it, at the latest at the start of the next frame (see `MainThread::Post`).
struct AfterMainThreadJobs : std::suspend_always {
    template <class Promise>
    void await_suspend(std::coroutine_handle<Promise> handle) const {
        MainThread::Post([task = handle.promise().Self()] { task->Resume(); });
    }
};

/// Ends after so much wall time, or as `Cancelled`. Any thread may await it.
Task<> Delay(std::chrono::milliseconds duration, CancelToken cancel = {});

/// Ends when all have ended, with the first failure if there was one.
Task<> WhenAll(std::vector<Task<>> tasks);

/// Ends with the index of the first task to end, failed or not.
template <class... T>
Task<size_t> WhenAny(const Task<T>&... tasks) {
    const TaskSource<size_t> first;
    size_t index = 0;
    (tasks.OnDone([first, own = index++] { first.Succeed(own); }), ...);
    return first.GetTask();
}

}  // namespace noxa
