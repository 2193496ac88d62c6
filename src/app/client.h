#pragma once

#include <span>
#include <string>

namespace noxa {

/// Runs the client with a command line (the program's name first) until it quits, and returns its exit status.
/// Throws `Error` for a bad option or an unusable package.
int RunClient(std::span<const std::string> commandLine);

}  // namespace noxa
