/*
 * Runs routines, tasks, pool jobs and signals against a frame loop that the tests move on by hand
 * with Step. Callbacks append to one shared trace, stamped with the frame count, so that a test
 * checks both the order and the frame of what happened. The fixture empties the trace and makes
 * the actor whose coroutines are started. Latches hold pool jobs back where the outcome would
 * otherwise hang on thread timing.
 */
#include <latch>

#include "engine/core/scope_exit.h"
#include "engine/core/time.h"
#include "support/engine_test.h"

namespace noxa::test {
namespace {

using testing::ElementsAre;

std::vector<std::string> trace;

void Note(const char* what) {
    trace.push_back(Format("{0}@{1}", what, Time::FrameCount()));
}

class Actor final : public Component {
public:
    // The guard lives as long as the coroutine, so "left" is noted whether the routine ends, fails
    // or is dropped at a wait. Inner's waits delay this routine too.
    Routine Outer() {
        const ScopeExit left([] { Note("left"); });
        Note("outer");
        co_await Inner();
        Note("after");
        co_await EndOfFrame();
        Note("end");
    }
    Routine Inner() {
        Note("inner");
        co_await GameSeconds(0.1f);
        // Lets a test step in between two waits; an empty function is skipped. The call may
        // destroy this actor, so the lines after it touch no member.
        if (midway) midway();
        Note("waited");
        co_await NextFrame();
    }
    Task<int> Work() {
        co_await NextFrame();
        co_return 1;
    }
    Task<> AfterThePool(std::latch& gate) {
        co_await RunOnPool([&gate] { gate.wait(); });
        Note("pool done");
    }

    std::function<void()> midway;
};

class Watcher final : public Component {
    void Update() override { Note("update"); }
};

struct Coroutines : EngineTest {
    Coroutines() { trace.clear(); }

    Actor& actor = SceneObject::Create("Actor").AddComponent<Actor>();
};

TEST_F(Coroutines, RoutinesRunAtOnceNestAndResumeInTheirFrames) {
    const Routine routine = actor.StartRoutine(actor.Outer());
    Step(5);
    // StartRoutine runs the code up to its first wait, hence two notes in frame 0. The 0.1 seconds
    // are over in frame 3, NextFrame leads to frame 4, and EndOfFrame resumes within that same
    // frame.
    EXPECT_THAT(trace, ElementsAre("outer@0", "inner@0", "waited@3", "after@4", "end@4", "left@4"));
    EXPECT_FALSE(routine.IsRunning());
}

TEST_F(Coroutines, ARoutineThatDestroysItsOwnerRunsToItsNextWaitOnly) {
    actor.midway = [this] { actor.Owner().DestroyImmediate(); };
    actor.StartRoutine(actor.Outer());
    Step(5);
    EXPECT_THAT(trace, ElementsAre("outer@0", "inner@0", "waited@3", "left@3"));
}

TEST_F(Coroutines, AnErrorEndsTheWholeChainAndIsLoggedWithItsPlace) {
    actor.midway = [] { throw Error("broken"); };
    actor.StartRoutine(actor.Outer());
    Step(5);
    EXPECT_THAT(trace, ElementsAre("outer@0", "inner@0", "left@3"));
    EXPECT_TRUE(log.TakeError("Actor on Actor: Error: broken"));
}

TEST_F(Coroutines, DeactivationStopsRoutinesButNotDelayedCalls) {
    actor.StartRoutine(actor.Outer());
    actor.CallLater(0.1f, [] { Note("call"); });
    actor.Owner().SetActive(false);
    Step(5);
    EXPECT_THAT(trace, ElementsAre("outer@0", "inner@0", "left@0", "call@3"));
}

TEST_F(Coroutines, AMemberTaskIsCancelledByItsObjectsDestruction) {
    const Task<int> task = actor.Work();
    actor.DestroyImmediate();
    EXPECT_THROW(Await(task), Cancelled);
}

Task<std::string> WhereItResumes() {
    co_await Delay(std::chrono::milliseconds(1));
    co_return MainThread::IsCurrent() ? "main" : "pool";
}

TEST_F(Coroutines, TasksResumeWhereTheyBegan) {
    EXPECT_EQ(Await(WhereItResumes()), "main");
    // The job itself returns a task, begun on the pool: the inner Await gives that task, the outer
    // one its string.
    EXPECT_EQ(Await(Await(RunOnPool(&WhereItResumes))), "pool");
}

TEST_F(Coroutines, WhatThePoolEndsBetweenFramesReachesTheUpdatesOfTheNextFrame) {
    actor.Owner().AddComponent<Watcher>();
    Step();
    trace.clear();
    // The job is held until the task waits on it: a job that ended first would
    // let the task go on at once, inside this frame.
    std::latch gate(1);
    const Task<> task = actor.AfterThePool(gate);
    // Job and pool come to rest between two frames, so the task can go on only in the next Step,
    // where it must come before the updates.
    gate.count_down();
    detail::AwaitIdlePool(std::chrono::seconds(10));
    Step();
    EXPECT_THAT(trace, ElementsAre("pool done@2", "update@2"));
}

// What the frame loop asks after a frame that drew nothing: is there work of this frame to wait for, and is it done?
TEST_F(Coroutines, ThePoolIsAwaitedOnlyForWorkGivenSinceTheLastAsking) {
    using Clock = std::chrono::steady_clock;
    const Clock::time_point far = Clock::now() + std::chrono::seconds(10);
    // Uses up whatever was given to the pool before, so that the next asking finds no new work and
    // gives false.
    detail::AwaitPoolRestUntil(far);
    EXPECT_FALSE(detail::AwaitPoolRestUntil(far));

    std::latch gate(1);
    const Task<> held = RunOnPool([&] { gate.wait(); });
    EXPECT_FALSE(detail::AwaitPoolRestUntil(Clock::now()));
    gate.count_down();
    const Task<> quick = RunOnPool([] {});
    EXPECT_TRUE(detail::AwaitPoolRestUntil(far));
    EXPECT_FALSE(detail::AwaitPoolRestUntil(far));

    // The helpers of a loop that has ended before the frame does are no work of the frame's to wait for.
    ParallelFor(8, [](size_t) {}, 4);
    EXPECT_FALSE(detail::AwaitPoolRestUntil(far));
}

TEST_F(Coroutines, CancellationAndFailuresReachWhoeverWaits) {
    CancelSource cancel;
    const Task<> sleeper = Delay(std::chrono::hours(1), cancel.get_token());
    const TaskSource<> late;
    const Task<> all = WhenAll({RunOnPool([] { throw Error("first"); }), late.GetTask()});
    EXPECT_EQ(Await(WhenAny(sleeper, RunOnPool([] {}))), 1u);
    // One failure does not end WhenAll early: it stays open until late has finished too, and
    // throws "first" only then.
    EXPECT_FALSE(all.IsDone());

    cancel.request_stop();
    late.Succeed();
    EXPECT_THROW(Await(sleeper), Cancelled);
    EXPECT_THROW(Await(RunOnPool([] { FAIL(); }, cancel.get_token())), Cancelled);
    EXPECT_THAT([&] { Await(all); }, testing::ThrowsMessage<Error>("first"));
    EXPECT_THROW(ParallelFor(9,
                             [](size_t i) {
                                 if (i == 4) throw Error("one");
                             }),
                 AggregateError);
}

TEST_F(Coroutines, BlockedJobsDoNotStarveThePoolNorHoldUpTheShutDown) {
    // Every job blocks until all twenty have arrived, so this ends only if the pool runs twenty
    // jobs at once.
    std::latch together(20);
    std::vector<Task<>> jobs;
    for (int i = 0; i < 20; ++i) jobs.push_back(RunOnPool([&] { together.arrive_and_wait(); }));
    Await(WhenAll(jobs));

    RunOnPool([] { SleepFor(std::chrono::hours(1)); });
    []() -> Task<> {
        const ScopeExit left([] { Note("released"); });
        co_await NextFrame(1000);
    }();
    ShutDown();
    EXPECT_EQ(trace.size(), 1u);
}

TEST_F(Coroutines, SignalsMayBeChangedAndDestroyedWhileTheyFire) {
    auto signal = std::make_unique<Signal<int>>();
    ListenerId second{};
    signal->Connect(&actor, [](int) { Note("dead owner"); });
    // Changes the signal in the middle of Fire: it removes the listener after it, adds one that
    // never gets a call, and fails, yet the last listener must still run. The id in second is read
    // at that time, after the assignment below.
    signal->Connect([&](int) {
        signal->Disconnect(second);
        signal->Connect([](int) { Note("added"); });
        throw Error("listener");
    });
    second = signal->Connect([](int) { Note("removed"); });
    signal->Connect([&](int) {
        signal.reset();
        Note("last");
    });
    actor.DestroyImmediate();
    signal->Fire(1);
    EXPECT_THAT(trace, ElementsAre("last@0"));
    EXPECT_TRUE(log.TakeError("listener"));
}

}  // namespace
}  // namespace noxa::test
