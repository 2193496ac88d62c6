#pragma once

#include <coroutine>
#include <memory>
#include <type_traits>

#include "engine/core/object.h"

namespace noxa {

namespace detail {
/// What routines and tasks have in common: a frame that can be resumed, or given up, through a safe handle.
class Coroutine {
public:
    virtual ~Coroutine() = default;
    /// Continues the coroutine on this thread, unless it has been given up.
    virtual void Resume() = 0;

    std::coroutine_handle<> frame;
    /// The object that the coroutine is a member function of (or its first argument), if any.
    ObjectRef subject;
};

inline ObjectRef SubjectOf() {
    return {};
}
template <class First, class... Rest>
ObjectRef SubjectOf(First& first, Rest&...) {
    if constexpr (std::is_convertible_v<First*, const Object*>) {
        return ObjectRef(&first);
    } else {
        return {};
    }
}
}  // namespace detail

/// The rest of a suspended `Routine` or `Task`. Every awaiter takes one as the parameter of `await_suspend`, which
/// makes it awaitable from both, and safe: resuming a coroutine that has been stopped meanwhile does nothing.
///
///     void await_suspend(Continuation next) { m_Waiting.push_back(std::move(next)); }
class Continuation {
public:
    Continuation() = default;
    template <class Promise>
    Continuation(std::coroutine_handle<Promise> handle) : Continuation(handle.promise().Self()) {}

    /// Resumes the coroutine where it belongs: on the main thread if it was suspended there (at once when that is
    /// the calling thread), on the pool otherwise. Call it once, from any thread.
    void operator()() const;

    explicit operator bool() const { return m_Coroutine != nullptr; }
    /// Whether there is nothing left to resume. Main thread only.
    bool IsAbandoned() const { return !m_Coroutine || !m_Coroutine->frame || m_Coroutine->subject.IsDestroyed(); }

private:
    explicit Continuation(std::shared_ptr<detail::Coroutine> coroutine);

    std::shared_ptr<detail::Coroutine> m_Coroutine;
    bool m_OnMainThread = false;
};

}  // namespace noxa
