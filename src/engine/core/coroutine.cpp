#include "engine/core/coroutine.h"

#include "engine/core/threads.h"

namespace noxa {

Continuation::Continuation(std::shared_ptr<detail::Coroutine> coroutine)
    : m_Coroutine(std::move(coroutine)), m_OnMainThread(MainThread::IsCurrent()) {}

void Continuation::operator()() const {
    if (!m_Coroutine) return;
    // A copy: resuming may destroy this continuation.
    const auto resume = [coroutine = m_Coroutine] { coroutine->Resume(); };
    if (!m_OnMainThread) {
        ThreadPool().Post(resume);
    } else if (MainThread::IsCurrent()) {
        resume();
    } else {
        MainThread::Post(resume);
    }
}

}  // namespace noxa
