#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>

#include "engine/core/signal.h"

namespace noxa {

class Component;

/// The steps of a frame that services can join, in their order. The frame in full: input and pointer events; pending
/// starts; physics steps; updates; routines and tasks; animation and tweens; late updates; canvases; cameras;
/// end-of-frame routines; deferred destruction.
enum class Phase {
    Input,          ///< Window and device events are read.
    PointerEvents,  ///< They are delivered to the interface.
    Physics,        ///< Once for each physics step, after the components' `FixedUpdate`.
    Animation,
    Tweens,
    Simulation,  ///< After the late updates: particles, trails, sound and video.
    Canvases,
    Cameras,
    Present,  ///< After the end-of-frame routines, which can still read the picture.
};

/// The engine's lifetime and its frame loop. One exists at a time, and its thread is the main thread.
///
/// Its destructor shuts down in this order: `ShutdownToken` is cancelled; components hear of the quit; all objects
/// are destroyed; the pool is joined; suspended tasks are destroyed; the objects' memory is freed; services go.
class Application {
public:
    struct Options {
        /// Each frame advances every clock by one frame's time at the target rate, and nothing sleeps.
        bool fixedStep = false;
        /// Of the shared random sequence; by default 0 with a fixed step, and different each run otherwise.
        std::optional<uint64_t> seed;
        /// Asked after each frame: whether it drew anything on the screen beyond the cameras' clear colours. A frame
        /// that drew nothing has no picture to hold for a frame's time, so the next one does not wait for the target
        /// rate while the pool is still busy with what it was given, or when `HurryNextFrame` was called: it begins
        /// as soon as the pool is done, at the latest when the rate says. Otherwise, and without this, every frame
        /// keeps the rate, so that a blank screen that waits for the network or a timer does not spin; what arrives
        /// for the main thread meanwhile goes on at once all the same (`Woken`).
        std::function<bool()> drewSomething;
    };

    static void Describe(TypeBuilder<Application>& type);

    explicit Application(const Options& options);
    ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    /// Runs frames until a quit is requested, or `frameLimit` of them.
    void Run(std::optional<int> frameLimit = {});
    /// Runs one frame that covers so many seconds.
    void Step(double seconds);

    /// Fires in its phase of every frame.
    static Signal<>& On(Phase phase);

    /// Asks the loop to end after this frame, and returns. Any thread may call it.
    static void Quit(int status = 0);
    static bool QuitRequested();
    static int ExitStatus();
    /// Ends the process now; no handler runs.
    [[noreturn]] static void ExitImmediately(int status);

    /// True from construction until the shut-down begins.
    static bool IsPlaying();
    /// True while the loop, waiting for the next frame, lets what has arrived meanwhile go on (see `Woken`): no frame
    /// runs, and the next one has not begun.
    static bool IsBetweenFrames();

    /// Says that work is ready which only the next frame moves on and which waits for nothing else, so that the next
    /// frame need not wait for the target rate if this one draws nothing (see `Options::drewSomething`).
    static void HurryNextFrame();

    /// Frames a second; -1 means the display's usual 60.
    static int TargetFrameRate();
    static void SetTargetFrameRate(int rate);

    /// The window tells the components through these.
    static void NotifyFocus(bool focused);
    static void NotifyPause(bool paused);
    static bool IsFocused();
    /// Fired by the platform when memory runs short.
    static Signal<>& LowMemory();
    /// Fires as the shut-down begins, after `OnApplicationQuit` and before anything is destroyed.
    static Signal<>& Quitting();
    /// Fires while the loop waits for the next frame, each time `MainThread::Wake` woke it, after the jobs posted to
    /// the main thread have run: whatever polls a result once a frame polls it here too, so that a load that hops
    /// between the main thread and other threads does not wait a frame at each hop while frames keep their rate.
    /// Never in a run at a fixed step, whose frames do not wait.
    static Signal<>& Woken();

private:
    /// Sleeps until `due`, letting what arrives for the main thread meanwhile go on.
    static void AwaitFrame(std::chrono::steady_clock::time_point due);
    static void Broadcast(const std::function<void(Component&)>& notify);

    bool m_FixedStep;
    std::function<bool()> m_DrewSomething;
};

}  // namespace noxa
