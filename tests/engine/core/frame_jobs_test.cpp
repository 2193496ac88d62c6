/*
 * Checks that a batch runs each job once on the caller and its helper threads, without allocating,
 * and that idle helpers go back to sleep. The replaced global operator new counts allocations on
 * all threads, and a test compares the count before and after its batches. Helper states are read
 * from /proc, which ties that check to Linux.
 */
#include <atomic>
#include <filesystem>
#include <fstream>
#include <latch>
#include <set>
#include <thread>

#include "engine/core/frame_jobs.h"
#include "support/engine_test.h"

namespace {

std::atomic<uint64_t> allocations = 0;

}  // namespace

// Counts on every thread, so that a helper's allocation counts as well as the caller's.
void* operator new(size_t size) {
    allocations.fetch_add(1, std::memory_order_relaxed);
    // malloc may answer a request for no bytes with null, which would pass for a failure here, so
    // at least one byte is asked for.
    if (void* memory = std::malloc(size ? size : 1)) return memory;
    throw std::bad_alloc();
}
void operator delete(void* memory) noexcept {
    std::free(memory);
}
void operator delete(void* memory, size_t) noexcept {
    std::free(memory);
}

namespace noxa::test {
namespace {

using FrameJobsTest = EngineTest;

TEST_F(FrameJobsTest, EveryJobRunsOnceAndHelpersRunThemAlongsideTheCaller) {
    for (const size_t count : {0, 1, 2, 7, 1000}) {
        std::vector<std::atomic<int>> runs(count);
        FrameJobs::Run(count, [&](size_t job) { runs[job].fetch_add(1); });
        EXPECT_TRUE(std::ranges::all_of(runs, [](const auto& each) { return each == 1; })) << count;
    }

    // Two jobs that wait for each other end only if two threads run them at once.
    ASSERT_GT(FrameJobs::Helpers(), 0);
    std::latch both(2);
    std::mutex mutex;
    std::set<std::thread::id> threads;
    FrameJobs::Run(2, [&](size_t) {
        both.arrive_and_wait();
        const std::scoped_lock lock(mutex);
        threads.insert(std::this_thread::get_id());
    });
    EXPECT_EQ(threads.size(), 2u);
}

TEST_F(FrameJobsTest, ABatchAllocatesNothingOnceItsHelpersHaveStarted) {
    std::vector<double> results(500);
    const auto batch = [&] {
        FrameJobs::Expect();
        FrameJobs::Run(results.size(), [&](size_t job) { results[job] += std::sqrt(double(job)); });
    };
    // Run once outside the count, because starting the helpers may allocate.
    batch();
    const uint64_t before = allocations.load();
    for (int frame = 0; frame < 20; ++frame) batch();
    EXPECT_EQ(allocations.load() - before, 0u);
    // Job 49 adds its root, 7, in the first batch and in the 20 counted ones: 21 times in all.
    EXPECT_DOUBLE_EQ(results[49], 21 * 7.0);
}

/// The states of this process's helper threads, as the system reports them ('R' running, 'S' asleep, ...).
std::string HelperStates() {
    std::string states;
    for (const auto& task : std::filesystem::directory_iterator("/proc/self/task")) {
        std::ifstream name(task.path() / "comm"), stat(task.path() / "stat");
        std::string line;
        if (!std::getline(name, line) || line != "Frame jobs" || !std::getline(stat, line)) continue;
        // The name stands in parentheses and may hold spaces, so the state is looked for after the
        // last one: in "7 (Frame jobs) S 1" it is the letter two places on.
        const size_t end = line.rfind(')');
        if (end != std::string::npos && end + 2 < line.size()) states += line[end + 2];
    }
    return states;
}

TEST_F(FrameJobsTest, HelpersThatWatchForABatchThatNeverComesFallAsleepAgain) {
    FrameJobs::Run(100, [](size_t) {});
    FrameJobs::Expect();
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    std::string states;
    // Done when the states are one S for each helper; the deadline keeps a helper that never
    // sleeps from hanging the test.
    while ((states = HelperStates()) != std::string(FrameJobs::Helpers(), 'S') &&
           std::chrono::steady_clock::now() < until) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_EQ(states, std::string(FrameJobs::Helpers(), 'S'));

    // Woken once more, they still take the next batch's jobs.
    std::latch both(2);
    FrameJobs::Run(2, [&](size_t) { both.arrive_and_wait(); });
}

TEST_F(FrameJobsTest, AFailingJobIsLoggedAndABatchStartedInsideAJobRunsThere) {
    std::vector<int> inner(4 * 3);
    std::atomic<int> ran = 0;
    FrameJobs::Run(4, [&](size_t job) {
        if (job == 2) throw Error("the third job fails");
        const std::thread::id outer = std::this_thread::get_id();
        FrameJobs::Run(3, [&](size_t part) {
            EXPECT_EQ(std::this_thread::get_id(), outer);
            inner[job * 3 + part] = 1;
        });
        ++ran;
    });
    EXPECT_EQ(ran, 3);
    // Job 2 throws before its inner batch, so three jobs fill 3 places each: 9 of the 12 are set.
    EXPECT_EQ(std::ranges::count(inner, 1), 9);
    EXPECT_TRUE(log.TakeError("the third job fails"));
}

}  // namespace
}  // namespace noxa::test
