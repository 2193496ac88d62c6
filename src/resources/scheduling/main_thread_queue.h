#pragma once

#include <functional>

#include "engine/scene/component.h"

namespace noxa {

/// Runs, once a frame, what other threads have queued for the main thread.
class MainThreadQueue final : public Component {
public:
    /// Makes the dispatcher, on an object that survives scene loads. Only the first call does anything.
    static void Initialize();
    /// Null once the dispatcher has been disabled.
    static MainThreadQueue* ins();

    /// Any thread may call these. Actions run in order; one that is queued by another runs a frame later, and an
    /// action's error is logged without stopping the rest.
    static void QueueOnMainThread(std::function<void()> action);
    template <class Action, class Param>
    static void QueueOnMainThread(Action action, Param param) {
        QueueOnMainThread(std::bind_front(std::move(action), std::move(param)));
    }

private:
    void OnCreate() override;
    void OnDisable() override;
    void Update() override;
};

}  // namespace noxa
