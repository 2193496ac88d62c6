#pragma once

#include "engine/core/bytes.h"

namespace noxa {

/// Bytes from the operating system's random source, for what nobody may guess. Unlike `Random`, no seed repeats them.
/// Throws `Error` when the source fails.
Bytes SystemRandomBytes(size_t count);

}  // namespace noxa
