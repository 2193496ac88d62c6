#pragma once

#include <concepts>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/coroutine.h"

namespace noxa {

/// Something that the main-thread pump (`TaskEx`) polls once a frame, and between frames when the loop is woken, on
/// behalf of those who wait for it.
///
/// It is always held by a `std::shared_ptr`, which a `Task` or a `Routine` on the main thread can `co_await`; the
/// result is that pointer. One that is complete already goes straight on.
class IAwaiter : public std::enable_shared_from_this<IAwaiter> {
public:
    virtual ~IAwaiter() = default;

    /// Not constant: for some, being polled is what moves the work on.
    virtual bool IsCompleted() = 0;
    /// Runs the stored continuations, each once. One that waits for this object again is kept for the next time.
    virtual void Continue();

    /// Runs `continuation` now if this is complete, and else when the pump finds it so.
    void OnCompleted(std::function<void()> continuation);
    void UnsafeOnCompleted(std::function<void()> continuation) { OnCompleted(std::move(continuation)); }
    /// Throws unless this is complete.
    void GetResult();

protected:
    template <class T>
    std::shared_ptr<T> SharedAs() {
        return std::static_pointer_cast<T>(shared_from_this());
    }

private:
    template <class T>
    friend class PumpedAwait;

    void Enlist(std::function<void()> continuation);

    std::vector<std::function<void()>> m_Continuations;
};

/// The state of one `co_await` of an `IAwaiter`.
template <class T>
class PumpedAwait {
public:
    explicit PumpedAwait(std::shared_ptr<T> awaited) : m_Awaited(std::move(awaited)) {}

    bool await_ready() const { return !m_Awaited || m_Awaited->IsCompleted(); }
    void await_suspend(Continuation next) const { m_Awaited->Enlist(std::move(next)); }
    std::shared_ptr<T> await_resume() const { return m_Awaited; }

private:
    std::shared_ptr<T> m_Awaited;
};

template <std::derived_from<IAwaiter> T>
PumpedAwait<T> operator co_await(const std::shared_ptr<T>& awaited) {
    return PumpedAwait<T>(awaited);
}

}  // namespace noxa
