#pragma once

#include <coroutine>
#include <memory>

#include "engine/core/coroutine.h"
#include "engine/core/waits.h"

namespace noxa {

namespace detail {
class RoutineState;
void StopAllRoutines();
}  // namespace detail

/// A sequence of steps spread over frames, on the main thread.
///
///     Routine Door::Open() {
///         co_await GameSeconds(0.5f);
///         co_await Swing();  // Another routine: it starts at once, and this one goes on when it has ended.
///     }
///     m_Opening = StartRoutine(Open());
///
/// Calling the function runs nothing; `Component::StartRoutine` runs it up to its first wait. It can await whatever
/// a `Task` can. An error ends it and the routines that await it, and is logged. A member function of an object is
/// never resumed after that object's destruction. Take parameters by value, and do not write one as a capturing
/// lambda: neither references nor captures outlive the first wait.
///
/// The value is a shared handle, and an empty one is harmless.
class Routine {
public:
    class promise_type;
    class Awaiter;

    static void Describe(TypeBuilder<Routine>& type);

    Routine() = default;

    /// Runs it to its first wait without a component to own it. Does nothing if it was started before.
    void Start() const;
    /// Ends it for good. Called from inside, it takes effect at the next wait.
    void Stop() const;
    /// Whether it has been started and has neither ended nor been stopped.
    bool IsRunning() const;

    explicit operator bool() const { return m_State != nullptr; }
    bool operator==(const Routine&) const = default;

    Awaiter operator co_await() const;

private:
    std::shared_ptr<detail::RoutineState> m_State;
};

class Routine::promise_type {
public:
    template <class... Args>
    explicit promise_type(Args&... args) : m_Subject(detail::SubjectOf(args...)) {}

    Routine get_return_object();
    std::suspend_always initial_suspend() const noexcept { return {}; }
    std::suspend_always final_suspend() const noexcept { return {}; }
    void return_void() const {}
    void unhandled_exception();

    std::shared_ptr<detail::Coroutine> Self() const;

private:
    friend class Routine::Awaiter;

    ObjectRef m_Subject;
    detail::RoutineState* m_State = nullptr;  // Owns the frame.
};

class Routine::Awaiter {
public:
    explicit Awaiter(Routine inner) : m_Inner(std::move(inner)) {}

    bool await_ready() const { return !m_Inner; }
    bool await_suspend(std::coroutine_handle<promise_type> outer);
    void await_resume() const;

private:
    Routine m_Inner;
};

}  // namespace noxa
