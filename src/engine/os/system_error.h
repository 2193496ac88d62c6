#pragma once

#include <cerrno>
#include <string_view>
#include <system_error>

#include "engine/core/error.h"
#include "engine/core/format.h"

namespace noxa {

/// Reports a failed system call: "Cannot open a/b: No such file or directory".
[[noreturn]] inline void ThrowSystemError(std::string_view action, std::string_view subject, int code = errno,
                                          std::source_location origin = std::source_location::current()) {
    throw Error(Format("Cannot {0} {1}: {2}", action, subject, std::generic_category().message(code)), origin);
}

}  // namespace noxa
