#include <gmock/gmock.h>

#include "engine/core/format.h"
#include "engine/core/threads.h"
#include "engine/core/time.h"
#include "engine/scene/application.h"

namespace noxa::test {
namespace {

using testing::ElementsAre;

// A loop that keeps the rate, as the client's does: a frame a second, so that what the pool hands back in the first
// frame's wait has all that second to arrive in.
TEST(FrameLoop, WhatArrivesWhileTheLoopWaitsForTheNextFrameGoesOnBeforeIt) {
    Application application({});
    Application::SetTargetFrameRate(1);
    std::vector<std::string> trace;
    const auto note = [&](std::string_view what) { trace.push_back(Format("{0}@{1}", what, Time::FrameCount())); };
    Application::Woken().Connect([&] {
        if (trace.size() == 2) note("woken");
    });
    Application::On(Phase::Present).Connect([&] {
        if (Time::FrameCount() != 1) return;
        note("handed on");
        ThreadPool().Post([&] { MainThread::Post([&] { note("back"); }); });
    });

    application.Run(2);
    // The job came back in the wait after the first frame, not at the start of the second, and the listeners of
    // the wake heard of it after it had run.
    ASSERT_GE(trace.size(), 3u);
    EXPECT_THAT(std::vector(trace.begin(), trace.begin() + 3), ElementsAre("handed on@1", "back@1", "woken@1"));
    EXPECT_EQ(Time::FrameCount(), 2);
}

}  // namespace
}  // namespace noxa::test
