/*
 * Exercises the frame-driven waits, the main-thread queue, the limited task factory and the
 * singletons. Waits and queued actions move on when Step runs a frame, so the tests read the order
 * and the frame of each continuation from plain strings and counters. The factory runs its jobs on
 * other threads, and there latches hold the jobs in place, so that a cancel or a shut-down comes
 * at a known moment.
 */
#include <latch>

#include "engine/assets/asset.h"
#include "engine/scene/scene.h"
#include "resources/scheduling/awaitables.h"
#include "resources/scheduling/cached_awaiters.h"
#include "resources/scheduling/main_thread_queue.h"
#include "resources/scheduling/singletons.h"
#include "resources/scheduling/task_ex.h"
#include "support/engine_test.h"

namespace noxa {
namespace {

using namespace testing;
using Scheduling = test::EngineTest;

// A wait that the test opens by hand. Its continuations run in a frame after open is set, not at
// the moment of setting it.
struct Gate final : GP_YieldInstruction {
    bool IsDone() override { return open; }
    bool open = false;
};

// Notes the frame after each wait. The vector is borrowed and must live until the last wait has
// resumed. Waiting for null does not cost a frame.
Task<> WaitSeveralWays(std::vector<int>* frames) {
    co_await WaitFor::Create(nullptr);
    frames->push_back(Time::FrameCount());
    for (int i = 0; i < 2; ++i) {
        co_await WaitForFrames::Create();
        frames->push_back(Time::FrameCount());
    }
    co_await WaitForSeconds2::Create(0.5f);
    frames->push_back(Time::FrameCount());
}

TEST_F(Scheduling, WaitsResumeInTheirFrameAcrossSceneLoadsAndPauses) {
    Time::SetScale(0);
    std::vector<int> frames;
    // The returned task is not kept, and the waits go on without it.
    WaitSeveralWays(&frames);
    Scenes::Open("next", LoadSceneMode::Single);
    // The waits resume in frames 0, 1 and 2, and half a second at 0.125 per frame adds 4 more,
    // hence 6. The time scale of 0 does not hold them up, and neither does the change of scene.
    Step(10, 0.125);
    EXPECT_THAT(frames, ElementsAre(0, 1, 2, 6));
}

TEST_F(Scheduling, EachContinuationRunsOnceAndOneThatWaitsAgainIsKeptForNextTime) {
    const auto gate = std::make_shared<Gate>();
    std::string ran;
    gate->OnCompleted([&] { ran += 'a'; });
    gate->OnCompleted([&] {
        ran += 'b';
        // Closes the gate again before waiting on it anew, so the new continuation is kept until
        // the next opening and does not run in the same round.
        gate->open = false;
        gate->OnCompleted([&] { ran += 'c'; });
    });
    Step(2);
    EXPECT_THAT([&] { gate->GetResult(); }, ThrowsMessage<Error>("The task is not finished yet"));

    gate->open = true;
    Step(3);
    EXPECT_EQ(ran, "ab");
    gate->open = true;
    Step(3);
    EXPECT_EQ(ran, "abc");
    // Once nothing waits any more, the pump has let go of the gate and the test holds the sole
    // reference.
    EXPECT_EQ(gate.use_count(), 1);
}

TEST_F(Scheduling, ThePumpSurvivesTheLossOfItsObject) {
    WaitForFrames::Create()->OnCompleted([] {});
    // Destroys the object that drives the waits while one is pending. The next wait has to bring
    // up a new one by itself.
    MonoHandle::Instance().Owner().DestroyImmediate();
    bool ran = false;
    WaitForFrames::Create()->OnCompleted([&] { ran = true; });
    Step();
    EXPECT_TRUE(ran);
}

TEST_F(Scheduling, QueuedActionsRunInOrderAndTheirOwnAFrameLater) {
    MainThreadQueue::Initialize();
    std::string ran;
    // Notes a question mark for an action that runs off the main thread, so the string checks the
    // thread as well as the order.
    const auto note = [&](char letter) { ran += MainThread::IsCurrent() ? letter : '?'; };
    std::jthread([&] {
        // Runs in the first frame and queues its inner action then, which therefore waits for the
        // second frame. The throwing action between the two is logged and does not keep 'a' from
        // running.
        MainThreadQueue::QueueOnMainThread([&] { MainThreadQueue::QueueOnMainThread(note, 'b'); });
        MainThreadQueue::QueueOnMainThread([] { throw Error("bad action"); });
        MainThreadQueue::QueueOnMainThread(note, 'a');
    }).join();
    Step();
    EXPECT_EQ(ran, "a");
    Step();
    EXPECT_EQ(ran, "ab");
    EXPECT_TRUE(log.TakeError("bad action"));
}

TEST_F(Scheduling, ALimitedFactoryRunsOnlySoManyAndStartsNoneOnceCancelled) {
    TaskFactory factory;
    CancelSource source;
    TaskEx::CreateLimitedTaskFactory(factory, source, 3);
    std::atomic<int> started = 0;
    std::latch finish(1);
    std::vector<Task<>> tasks;
    for (int i = 0; i < 6; ++i) {
        tasks.push_back(factory.StartNew([&] {
            ++started;
            finish.wait();
        }));
    }
    StepUntil([&] { return started >= 3; });
    // The stop has to come before the latch opens. The other way round, the places freed by
    // finished jobs could be taken by waiting ones, and more than 3 would start.
    source.request_stop();
    finish.count_down();
    EXPECT_THROW(Await(WhenAll(tasks)), Cancelled);
    EXPECT_EQ(started, 3);
    // Cancelling does not touch a job that has started: the third one ends normally, while those
    // still waiting make the wait for all of them throw.
    EXPECT_FALSE(tasks[2].Failure());
}

/// Its jobs hold it, as those of a resource update hold the attempt that owns their factory.
struct FactoryOwner {
    TaskFactory factory;
    CancelSource source;
};

TEST_F(Scheduling, ALimitedFactoryLetsGoOfTheJobsThatAShutDownKeepsFromRunning) {
    for (const bool queuedAfterShutDown : {false, true}) {
        SCOPED_TRACE(queuedAfterShutDown ? "queued after the shut-down" : "waiting at the shut-down");
        auto owner = std::make_shared<FactoryOwner>();
        TaskEx::CreateLimitedTaskFactory(owner->factory, owner->source, 1);
        const std::weak_ptr<FactoryOwner> watched = owner;
        if (queuedAfterShutDown) {
            ShutDown();
            // The job holds the owner, and the owner holds the factory, so a job kept in the queue
            // would keep all of them alive for good.
            owner->factory.StartNew([owner] {});
        } else {
            // The one place is taken until the shut-down, so the second job never starts.
            std::latch started(1);
            owner->factory.StartNew([&] {
                started.count_down();
                SleepFor(std::chrono::hours(1));
            });
            owner->factory.StartNew([owner] {});
            // Without this wait the shut-down could come before the first job has taken the place,
            // and the second would not be known to be waiting behind it.
            started.wait();
            ShutDown();
        }
        // Drops the test's own reference, so from here on just a job that was kept could hold the
        // owner.
        owner.reset();
        EXPECT_TRUE(watched.expired());
    }
}

class Keeper final : public MonoSingletion<Keeper> {
public:
    const Keeper* seenWhileCreated = nullptr;

private:
    // Asks for the instance while it is still being made. It must get this very object, not start
    // a second creation.
    void OnCreate() override { seenWhileCreated = &Instance(); }
};

TEST_F(Scheduling, ASingletonFindsItselfWhileItIsCreatedAndIsMadeAgainWhenGone) {
    const Ref<Keeper> first = Keeper::Instance();
    EXPECT_EQ(first->seenWhileCreated, first.Get());
    EXPECT_EQ(first->Name(), "GameUpdateSingletionRoot");
    Scenes::Open("next", LoadSceneMode::Single);
    EXPECT_EQ(&Keeper::Instance(), first.Get());
    first->Owner().DestroyImmediate();
    // Compares ids and not addresses, because a new object may be placed where the destroyed one
    // was.
    EXPECT_NE(Keeper::Instance().InstanceId(), first.Id());
    EXPECT_EQ(&GP_ObjectSingletion<TextAsset>::Instance(), &GP_ObjectSingletion<TextAsset>::Instance());
}

}  // namespace
}  // namespace noxa
