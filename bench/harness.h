#pragma once

#include <benchmark/benchmark.h>

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace noxa::bench {

/// The two sides of a row, in one unit: seconds, unless the row says otherwise.
struct Sides {
    double ours = 0;
    double floor = 0;
    /// Printed beside the row, on standard error, so that the table itself keeps its five columns.
    std::string note = {};
};

enum class Clock { Wall, Thread, Process };

/// The time that one call of `work` takes: the best of several, since noise only ever adds.
double Best(const std::function<void()>& work, int runs = 9, Clock clock = Clock::Thread);
/// Measures two pieces of work turn by turn, so that both meet the same machine.
Sides Compare(const std::function<void()>& ours, const std::function<void()>& floor, int runs = 9,
              Clock clock = Clock::Thread);

/// How often `work` calls `operator new`, on any thread.
uint64_t CountAllocations(const std::function<void()>& work);

/// While it lives, the thread that made it runs alone on the processor that it was on, and the process's other threads,
/// those of the graphics driver among them, on the others: the time that the thread measures for itself is then its
/// own, not theirs too. Threads that it starts meanwhile share its processor. Does nothing on a machine with one
/// processor.
class ProcessorOfItsOwn {
public:
    ProcessorOfItsOwn();
    ~ProcessorOfItsOwn();
    ProcessorOfItsOwn(const ProcessorOfItsOwn&) = delete;
    ProcessorOfItsOwn& operator=(const ProcessorOfItsOwn&) = delete;

private:
    std::vector<std::pair<int, std::vector<uint8_t>>> m_Kept;  // Each thread's processors before, by thread id.
};

/// Fails the row, whatever its ratio, unless the condition holds.
void Require(bool condition, std::string_view what);

bool AddRow(const char* name, double limit, Sides (*measure)());

}  // namespace noxa::bench

/// Defines a row whose ratio, ours to floor, must be at most `limit`. Each runs in a process of its own.
#define BENCH_ROW(name, limit)                                                     \
    static noxa::bench::Sides Row_##name();                                        \
    static const bool added_##name = noxa::bench::AddRow(#name, limit, Row_##name); \
    static noxa::bench::Sides Row_##name()
