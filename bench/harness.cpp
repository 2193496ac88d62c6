/*
 * Runs one benchmark row per process and reports whether it meets its limit. Rows register
 * themselves before main, which looks one up by name, measures it and prints its two sides and
 * their ratio. Failed conditions gather in one string during the measurement, and that string
 * decides the exit status. Replacing the global operator new lets a row count its allocations.
 */
#include "harness.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>

#include <sched.h>
#include <unistd.h>

namespace {

std::atomic<uint64_t> allocations;

}  // namespace

// The usual array and nothrow forms end up here too. Relaxed order is enough, since only the total
// matters and no other data hangs on it.
[[gnu::noinline]] void* operator new(size_t size) {
    allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* memory = std::malloc(size)) return memory;
    throw std::bad_alloc();
}
[[gnu::noinline]] void operator delete(void* memory) noexcept {
    std::free(memory);
}
[[gnu::noinline]] void operator delete(void* memory, size_t) noexcept {
    std::free(memory);
}

namespace noxa::bench {
namespace {

std::vector<uint8_t> BytesOf(const cpu_set_t& set) {
    const auto* bytes = reinterpret_cast<const uint8_t*>(&set);
    return {bytes, bytes + sizeof set};
}

// The kernel keeps one folder per thread here, named by the thread's id. If the listing cannot be
// opened, the result is empty.
std::vector<int> ThreadsOfTheProcess() {
    std::vector<int> threads;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/task", error))
        threads.push_back(std::atoi(entry.path().filename().c_str()));
    return threads;
}

struct Row {
    double limit;
    Sides (*measure)();
};

// Made on first use, because rows are added by static initialisers of several files, whose order
// is not fixed. The map also lists the rows by name.
std::map<std::string, Row>& Rows() {
    static std::map<std::string, Row> rows;
    return rows;
}

std::string unmet;

// Only differences between two readings mean anything. The thread and process clocks count
// processor time, so sleeping adds nothing to them.
double Now(Clock clock) {
    timespec time{};
    clock_gettime(clock == Clock::Wall     ? CLOCK_MONOTONIC
                  : clock == Clock::Thread ? CLOCK_THREAD_CPUTIME_ID
                                           : CLOCK_PROCESS_CPUTIME_ID,
                  &time);
    return time.tv_sec + time.tv_nsec * 1e-9;
}

}  // namespace

double Best(const std::function<void()>& work, int runs, Clock clock) {
    double best = INFINITY;
    for (int run = 0; run < runs; ++run) {
        const double start = Now(clock);
        work();
        best = std::min(best, Now(clock) - start);
    }
    return best;
}

// The two minima are taken apart and may come from different runs.
Sides Compare(const std::function<void()>& ours, const std::function<void()>& floor, int runs, Clock clock) {
    Sides best{INFINITY, INFINITY};
    for (int run = 0; run < runs; ++run) {
        best.ours = std::min(best.ours, Best(ours, 1, clock));
        best.floor = std::min(best.floor, Best(floor, 1, clock));
    }
    return best;
}

uint64_t CountAllocations(const std::function<void()>& work) {
    const uint64_t before = allocations;
    work();
    return allocations - before;
}

// Does not stop the row: the measurement goes on, and several unmet conditions are reported
// together.
void Require(bool condition, std::string_view what) {
    if (!condition) unmet.append(" ").append(what).append(";");
}

// Returns false for a name that is taken, and the earlier row stays. Returning a value lets the
// macro call it from a static initialiser.
bool AddRow(const char* name, double limit, Sides (*measure)()) {
    return Rows().emplace(name, Row{limit, measure}).second;
}

ProcessorOfItsOwn::ProcessorOfItsOwn() {
    cpu_set_t allowed;
    const int here = sched_getcpu();
    // Returning here leaves m_Kept empty, so the destructor has nothing to restore.
    if (sched_getaffinity(0, sizeof allowed, &allowed) != 0 || here < 0 || !CPU_ISSET(here, &allowed) ||
        CPU_COUNT(&allowed) < 2)
        return;
    cpu_set_t alone, others = allowed;
    CPU_ZERO(&alone);
    CPU_SET(here, &alone);
    CPU_CLR(here, &others);
    const int self = gettid();
    for (const int thread : ThreadsOfTheProcess()) {
        cpu_set_t before;
        // A thread that has ended since it was listed is left out.
        if (sched_getaffinity(thread, sizeof before, &before) != 0) continue;
        const cpu_set_t& wanted = thread == self ? alone : others;
        // Only a thread that was really moved is kept for restoring.
        if (sched_setaffinity(thread, sizeof wanted, &wanted) == 0) m_Kept.emplace_back(thread, BytesOf(before));
    }
}

ProcessorOfItsOwn::~ProcessorOfItsOwn() {
    for (const auto& [thread, bytes] : m_Kept) {
        cpu_set_t before;
        std::memcpy(&before, bytes.data(), sizeof before);
        sched_setaffinity(thread, sizeof before, &before);
    }
}

}  // namespace noxa::bench

/// Without an argument it lists its rows; with a row's name it measures that row.
int main(int argc, char** argv) {
    using namespace noxa::bench;
    if (argc < 2) {
        for (const auto& [name, row] : Rows()) std::puts(name.c_str());
        return 0;
    }
    const auto row = Rows().find(argv[1]);
    if (row == Rows().end()) {
        std::fprintf(stderr, "There is no row named %s\n", argv[1]);
        return 2;
    }
    // The exit status is 0 when all is met, 1 when something is not, and 2 for an unknown row.
    const Sides sides = row->second.measure();
    const double ratio = sides.ours / sides.floor;
    std::printf("%s %.4g %.4g %.3f %g\n", argv[1], sides.ours, sides.floor, ratio, row->second.limit);
    std::fflush(stdout);
    if (!sides.note.empty()) std::fprintf(stderr, "%s: %s\n", argv[1], sides.note.c_str());
    // A ratio that is not a number, as from 0 / 0, fails this comparison as well.
    Require(ratio <= row->second.limit, "the ratio is within the limit");
    if (!unmet.empty()) std::fprintf(stderr, "%s does not meet:%s\n", argv[1], unmet.c_str());
    return unmet.empty() ? 0 : 1;
}
