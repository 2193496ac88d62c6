#pragma once

#include <functional>
#include <optional>

#include "engine/core/task.h"
#include "engine/scene/application.h"
#include "engine/scene/scene_object.h"
#include "support/folders.h"
#include "support/log_capture.h"

namespace noxa::test {

/// An application with the engine's types, a supplied clock, and empty package and home folders of its own.
/// Benchmarks use it too. Game classes keep statics, so a process should make only one.
class TestEngine {
public:
    static constexpr double kFrameSeconds = 1.0 / 30;

    TestEngine();
    /// An application on other terms: one whose loop keeps the rate, for instance.
    explicit TestEngine(const Application::Options& options);

    void Step(int frames = 1, double secondsEach = kFrameSeconds);
    /// Runs so many frames through the application's own loop.
    void RunFrames(int frames) { m_Application->Run(frames); }
    /// Steps frames, yielding to other threads between them, until the condition holds. Throws if a minute of wall
    /// time (times the slowdown, see kSlowdown) passes first.
    void StepUntil(const std::function<bool()>& condition);
    template <class T>
    T Await(const Task<T>& task) {
        StepUntil([&] { return task.IsDone(); });
        return task.Result();
    }

    /// Ends the application. A fixture whose members must outlive it calls this in its destructor.
    void ShutDown() { m_Application.reset(); }

    LogCapture log;
    TempFolder package;
    TempFolder home;

private:
    std::optional<Application> m_Application;
};

}  // namespace noxa::test
