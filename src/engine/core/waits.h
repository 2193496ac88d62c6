#pragma once

#include <concepts>
#include <functional>
#include <memory>

#include "engine/core/coroutine.h"

namespace noxa {

/// Something that a `Routine` or a `Task` on the main thread awaits; the frame loop tests it once a frame. Made by
/// the functions below.
class [[nodiscard]] Wait {
public:
    enum class Kind { Frame, GameTime, RealTime, Condition, EndOfFrame };

    Wait(Kind kind, double target, std::function<bool()> condition = {})
        : m_Kind(kind), m_Target(target), m_Condition(std::move(condition)) {}

    bool await_ready() const { return m_Kind == Kind::Condition && m_Condition(); }
    void await_suspend(Continuation next);
    void await_resume() const {}

private:
    friend class WaitList;

    Kind m_Kind;
    double m_Target;
    std::function<bool()> m_Condition;
};

/// Resumes after the updates of the `count`th frame from this one.
Wait NextFrame(int count = 1);
/// These two wait at least until the next frame.
Wait GameSeconds(float seconds);
Wait RealSeconds(float seconds);
/// Resumes after the cameras have drawn; in the next frame when awaited from that phase.
Wait EndOfFrame();
/// Goes on at once if the condition already holds. The condition is not tested once the coroutine is stopped.
Wait Until(std::function<bool()> condition);

/// Polls a shared operation with `MoveNext()` until that answers false.
template <class T>
    requires requires(T& operation) {
        { operation.MoveNext() } -> std::same_as<bool>;
    }
Wait Polled(std::shared_ptr<T> operation) {
    return Until([operation = std::move(operation)] { return !operation || !operation->MoveNext(); });
}

namespace detail {
void ResumeDueWaits();
void ResumeEndOfFrameWaits();
void DropWaits();
}  // namespace detail

}  // namespace noxa
