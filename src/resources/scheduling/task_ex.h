#pragma once

#include <memory>

#include "engine/core/signal.h"
#include "engine/scene/component.h"
#include "resources/scheduling/awaiter.h"
#include "resources/scheduling/limited_scheduler.h"

namespace noxa {

/// Runs actions once a frame, on an object "MonoHandle" that survives scene loads.
class MonoHandle final : public Component {
public:
    /// Made on first use, and again after its destruction.
    static MonoHandle& Instance();

    Signal<> UpdateActions;

private:
    void Update() override { UpdateActions.Fire(); }
};

/// The pump that polls pending awaiters once a frame, and again whenever the loop is woken between frames
/// (`Application::Woken`). Main thread only.
class TaskEx {
public:
    /// Keeps the awaiter until it has been continued. Added from a continuation, it is first polled the next time the pump runs.
    static void Add(std::shared_ptr<IAwaiter> awaiter);
    /// Continues every awaiter that is complete, in no particular order.
    static void Update();

    /// Gives a factory whose tasks run at most `n` at once (0 or less: one a processor), and the source that cancels
    /// those which have not started.
    static void CreateLimitedTaskFactory(TaskFactory& taskFactory, CancelSource& tokenSource, int n);
};

}  // namespace noxa
