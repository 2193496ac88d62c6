/*
 * Stores continuations for unfinished awaiters and hands those awaiters to the TaskEx pump.
 */
#include "resources/scheduling/awaiter.h"

#include "engine/core/error.h"
#include "engine/core/log.h"
#include "resources/scheduling/task_ex.h"

namespace noxa {

void IAwaiter::Continue() {
    // The list is emptied first, so a continuation that enlists again here appends to the fresh
    // list, not to the one being walked.
    for (const auto& continuation : std::exchange(m_Continuations, {})) RunLogged(continuation);
}

void IAwaiter::OnCompleted(std::function<void()> continuation) {
    if (!continuation) return;
    if (IsCompleted()) {
        continuation();
    } else {
        Enlist(std::move(continuation));
    }
}

void IAwaiter::GetResult() {
    if (!IsCompleted()) throw Error("The task is not finished yet");
}

void IAwaiter::Enlist(std::function<void()> continuation) {
    m_Continuations.push_back(std::move(continuation));
    TaskEx::Add(shared_from_this());
}

}  // namespace noxa
