#pragma once

#include "engine/core/json.h"

namespace noxa {

/// JSON as the remote console reads it: compact, and nothing but ASCII.
std::string ToSampleJson(const Json& value);

}  // namespace noxa
