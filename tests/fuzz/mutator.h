#pragma once

#include <cstdint>
#include <span>

#include "engine/core/bytes.h"

namespace noxa::fuzz {

/// The longest input that a mutation may give.
inline constexpr size_t kLongestInput = 1 << 20;

/// Makes input `index` of a pass from the seeds: a copy of one, changed one to eight times by bit flips, byte sets,
/// cuts, splices with another seed, inflated length fields, repeated blocks, insertions and deletions. The same
/// seed, reader and index always give the same input, so any one of them can be made again on its own.
Bytes Mutate(std::span<const Bytes> seeds, uint64_t passSeed, std::string_view reader, uint64_t index);

}  // namespace noxa::fuzz
