#pragma once

#include <functional>
#include <string>

#include "engine/core/bytes.h"

namespace noxa {

/// Decodes the LZMA container that starts at `offset` of a file, and hands the content over block by block. Throws
/// for a damaged container, whatever `take` throws, and `Cancelled` at shut-down.
void DecodeContainer(const std::string& path, int64_t offset, const std::function<void(ByteSpan)>& take);

}  // namespace noxa
