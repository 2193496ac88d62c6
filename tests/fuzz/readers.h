#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/bytes.h"

namespace noxa::fuzz {

/// One reader of outside bytes, fed through the entry point that the client uses.
struct Reader {
    std::string name;
    /// Sound inputs, made by the client's own writers where it has them.
    std::vector<Bytes> seeds;
    /// Inputs that once broke the reader. A pass runs them first, as they are.
    std::vector<Bytes> regressions;
    /// Reads one input as the client would. Refusing it with an exception is fine; a crash, a hang or an unbounded
    /// allocation is not.
    std::function<void(ByteSpan input)> read;
};

/// Needs the running engine with all types. Readers that take files write them below `scratch`.
std::vector<Reader> MakeReaders(const std::string& scratch);

}  // namespace noxa::fuzz
