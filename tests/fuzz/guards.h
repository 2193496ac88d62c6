#pragma once

#include <cstdint>
#include <string>

#include "engine/core/bytes.h"

namespace noxa::fuzz {

/// What makes a reader's fault visible: a cap on any one allocation and on what one input allocates in all, a
/// watchdog for an input that runs too long, and a report of the input on a crash. Each fault is reported on the
/// error stream with the command that makes the input again, the input is saved beside it, and the process aborts.
struct Limits {
    size_t largestAllocation = size_t{256} << 20;
    size_t allocationsPerInput = size_t{2} << 30;
    double secondsPerInput = 10;
    std::string program = "noxa-fuzz";
};

void InstallGuards(const Limits& limits);

/// Brackets one input. The input must stay alive until `EndInput`.
void BeginInput(const std::string& reader, uint64_t seed, uint64_t index, ByteSpan input);
void EndInput();

[[noreturn]] void ReportFault(const std::string& what);

}  // namespace noxa::fuzz
