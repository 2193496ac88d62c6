#pragma once

#include <benchmark/benchmark.h>

#include <cstdint>
#include <functional>
#include <string_view>

namespace noxa::bench {

/// The two sides of a row, in one unit: seconds, unless the row says otherwise.
struct Sides {
    double ours = 0;
    double floor = 0;
};

enum class Clock { Wall, Thread, Process };

/// The time that one call of `work` takes: the best of several, since noise only ever adds.
double Best(const std::function<void()>& work, int runs = 9, Clock clock = Clock::Thread);
/// Measures two pieces of work turn by turn, so that both meet the same machine.
Sides Compare(const std::function<void()>& ours, const std::function<void()>& floor, int runs = 9,
              Clock clock = Clock::Thread);

/// How often `work` calls `operator new`, on any thread.
uint64_t CountAllocations(const std::function<void()>& work);

/// Fails the row, whatever its ratio, unless the condition holds.
void Require(bool condition, std::string_view what);

bool AddRow(const char* name, double limit, Sides (*measure)());

}  // namespace noxa::bench

/// Defines a row whose ratio, ours to floor, must be at most `limit`. Each runs in a process of its own.
#define BENCH_ROW(name, limit)                                                     \
    static noxa::bench::Sides Row_##name();                                        \
    static const bool added_##name = noxa::bench::AddRow(#name, limit, Row_##name); \
    static noxa::bench::Sides Row_##name()
