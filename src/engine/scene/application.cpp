/*
 * Starts the engine, drives its frames and shuts it down in a fixed order. `Run` paces the loop
 * and hands the elapsed seconds to `Step`, which advances the clocks and then alternates between
 * component handlers, main-thread jobs and the phase signals that services join. The loop's state
 * sits in namespace variables, so the static methods need no instance, and the constructor has to
 * reset what an earlier application left. `Quit` only sets a flag, which `Run` checks between
 * frames and `AwaitFrame` while it waits.
 */
#include "engine/scene/application.h"

#include <csignal>
#include <random>

#include "engine/core/scope_exit.h"
#include "engine/core/service.h"
#include "engine/core/task.h"
#include "engine/core/time.h"
#include "engine/math/random.h"
#include "engine/os/environment.h"
#include "engine/scene/component_lists.h"
#include "engine/scene/scene.h"

namespace noxa {
namespace {

// `phases` is indexed by the phase's number, so `Present` has to stay the last enumerator.
struct Signals {
    std::array<Signal<>, static_cast<size_t>(Phase::Present) + 1> phases;
    Signal<> lowMemory;
    Signal<> quitting;
    Signal<> woken;
};

std::atomic<bool> playing;
std::atomic<bool> quitRequested;
std::atomic<int> exitStatus;
// Not atomic, unlike the flags above, so these belong to the main thread.
int targetFrameRate = -1;
bool nextFrameHurried = false;
bool focused = true;
bool betweenFrames = false;

// A rate of 30 gives 1/30 s; 0 and -1 both fall back to 1/60 s.
double FrameSeconds() {
    return 1.0 / (targetFrameRate > 0 ? targetFrameRate : 60);
}

}  // namespace

void Application::Describe(TypeBuilder<Application>& type) {
    type.StaticProperty("isPlaying", &IsPlaying, Scripted)
        .StaticProperty("isFocused", &IsFocused, Scripted)
        .StaticProperty("targetFrameRate", &TargetFrameRate, &SetTargetFrameRate, Scripted)
        .StaticProperty("persistentDataPath", [] { return Environment::Get().DataFolder(); }, Scripted)
        .Static("Quit", &Quit, Scripted)
        .Defaults(0);
}

Application::Application(const Options& options)
    : m_FixedStep(options.fixedStep), m_DrewSomething(options.drewSomething) {
    // Throws before the shared state is reset, so the running application keeps its own.
    if (playing.exchange(true)) throw Error("There is an application already");
    quitRequested = false;
    exitStatus = 0;
    targetFrameRate = -1;
    nextFrameHurried = false;
    focused = true;
    // A peer that hangs up is an error result, not the end of the process.
    std::signal(SIGPIPE, SIG_IGN);
    Time::Reset(options.fixedStep);
    Random::Shared() = Random(options.seed ? *options.seed : options.fixedStep ? 0 : std::random_device()());
    detail::StartThreads();

    // First made, last destroyed: every other service may count on these.
    Service<Signals>();
    Scenes::Active();
    ComponentLists::Get();
}

Application::~Application() {
    // Cleared before the handlers run, so `IsPlaying` is already false inside `OnApplicationQuit`.
    playing = false;
    detail::RequestShutdown();
    Broadcast([](Component& component) { component.OnApplicationQuit(); });
    Quitting().Fire();

    Scenes::DestroyAllObjects();
    ObjectTable::DestroyAll();
    detail::StopThreads();
    detail::StopAllRoutines();
    detail::AbandonTasks();
    detail::DropWaits();
    // The second sweep takes objects made since the first, while threads and routines were being
    // stopped.
    ObjectTable::DestroyAll();
    ObjectTable::EndFrame();
    detail::DestroyServices();
}

void Application::Run(std::optional<int> frameLimit) {
    using Clock = std::chrono::steady_clock;
    // Worked out anew on each call, so a rate set during one frame counts for the next.
    const auto frameTime = [] { return duration_cast<Clock::duration>(std::chrono::duration<double>(FrameSeconds())); };
    Clock::time_point previous = Clock::now() - frameTime();
    bool drewSomething = true;
    // An empty `frameLimit` equals no number, so only a quit ends the loop; a limit of 0 runs no
    // frame.
    for (int frames = 0; !QuitRequested() && frames != frameLimit; ++frames) {
        if (m_FixedStep) {
            // What the last frame left to the pool lands in this one, as on a machine that keeps up.
            detail::AwaitIdlePool(std::chrono::seconds(2));
            Step(FrameSeconds());
            continue;
        }
        const Clock::time_point due = previous + frameTime();
        const bool hurried = std::exchange(nextFrameHurried, false);
        // After a blank frame, a hurry request starts the next one at once without asking the
        // pool, and so does a true result from `AwaitPoolRestUntil`. In the other cases the due
        // time is kept.
        if (drewSomething || !(hurried || detail::AwaitPoolRestUntil(due))) AwaitFrame(due);
        const Clock::time_point now = Clock::now();
        // `previous` becomes the actual start, not the due time, so lateness is not caught up: at
        // 60, a frame begun 10 ms late puts the next one about 16.7 ms after that start.
        Step(std::chrono::duration<double>(now - std::exchange(previous, now)).count());
        drewSomething = !m_DrewSomething || m_DrewSomething();
    }
}

void Application::AwaitFrame(std::chrono::steady_clock::time_point due) {
    while (!QuitRequested() && detail::AwaitWakeUntil(due)) {
        betweenFrames = true;
        // Clears the flag even if a job or a listener throws.
        const ScopeExit waiting([] { betweenFrames = false; });
        detail::RunMainThreadJobs();
        Woken().Fire();
    }
    std::this_thread::sleep_until(due);
}

void Application::Step(double seconds) {
    ComponentLists& components = ComponentLists::Get();
    Time::BeginFrame(seconds);
    // What the pool finished while the loop waited for this frame goes on now, not after the updates: a load that
    // several hops of the pool make up would otherwise lose a frame at each.
    detail::RunMainThreadJobs();
    On(Phase::Input).Fire();
    On(Phase::PointerEvents).Fire();
    components.RunStarts();
    // May run several times in a frame or not at all, as the clock decides.
    while (Time::BeginFixedStep()) {
        components.Run(ComponentLists::FixedUpdate);
        On(Phase::Physics).Fire();
    }
    components.Run(ComponentLists::Update);
    // Jobs posted during the updates run here, ahead of the waits that resume next, and not a
    // frame later.
    detail::RunMainThreadJobs();
    detail::ResumeDueWaits();
    On(Phase::Animation).Fire();
    On(Phase::Tweens).Fire();
    components.Run(ComponentLists::LateUpdate);
    On(Phase::Simulation).Fire();
    On(Phase::Canvases).Fire();
    On(Phase::Cameras).Fire();
    detail::ResumeEndOfFrameWaits();
    On(Phase::Present).Fire();
    ObjectTable::EndFrame();
}

Signal<>& Application::On(Phase phase) {
    return Service<Signals>().phases[static_cast<size_t>(phase)];
}

void Application::Quit(int status) {
    // The first status stands: `Quit(3)` followed by `Quit(0)` leaves 3.
    if (!quitRequested.exchange(true)) exitStatus = status;
}

bool Application::QuitRequested() {
    return quitRequested;
}

int Application::ExitStatus() {
    return exitStatus;
}

void Application::ExitImmediately(int status) {
    // `_Exit` need not flush open streams, so buffered output is written first.
    std::fflush(nullptr);
    std::_Exit(status);
}

bool Application::IsPlaying() {
    return playing;
}

bool Application::IsBetweenFrames() {
    return betweenFrames;
}

int Application::TargetFrameRate() {
    return targetFrameRate;
}

void Application::HurryNextFrame() {
    nextFrameHurried = true;
}

void Application::SetTargetFrameRate(int rate) {
    targetFrameRate = rate;
}

void Application::NotifyFocus(bool nowFocused) {
    // Stored first, so a handler that asks `IsFocused` gets the new state.
    focused = nowFocused;
    Broadcast([&](Component& component) { component.OnApplicationFocus(nowFocused); });
}

void Application::NotifyPause(bool paused) {
    Broadcast([&](Component& component) { component.OnApplicationPause(paused); });
}

bool Application::IsFocused() {
    return focused;
}

Signal<>& Application::LowMemory() {
    return Service<Signals>().lowMemory;
}

Signal<>& Application::Quitting() {
    return Service<Signals>().quitting;
}

Signal<>& Application::Woken() {
    return Service<Signals>().woken;
}

void Application::Broadcast(const std::function<void(Component&)>& notify) {
    for (Component* component : SceneObject::FindAll<Component>()) {
        // Caught for each component, so one that throws does not keep the rest from hearing. Those
        // whose `OnCreate` has not begun, or whose `OnDestroy` has, are passed over.
        try {
            if (component->m_Created) notify(*component);
        } catch (const std::exception& error) {
            Log::Exception(error, component->Place());
        }
    }
}

}  // namespace noxa
