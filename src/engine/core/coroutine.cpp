#include "engine/core/coroutine.h"

#include "engine/core/pool_thread.h"
#include "engine/core/threads.h"

namespace noxa {

Continuation::Continuation(std::shared_ptr<detail::Coroutine> coroutine)
    : m_Coroutine(std::move(coroutine)), m_OnMainThread(MainThread::IsCurrent()) {}

void Continuation::operator()() const {
    if (!m_Coroutine) return;
    // A copy: resuming may destroy this continuation.
    const auto resume = [coroutine = m_Coroutine] { coroutine->Resume(); };
    // One pool thread is as good as another, and waking a second for each level of nested tasks costs dearly.
    if (m_OnMainThread ? MainThread::IsCurrent() : detail::onPoolThread) {
        resume();
    } else if (m_OnMainThread) {
        MainThread::Post(resume);
    } else {
        ThreadPool().Post(resume);
    }
}

}  // namespace noxa
