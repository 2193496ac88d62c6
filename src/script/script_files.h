#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace noxa {

/// Where scripts may open files by name, through `io` and the C modules alike: inside the data folder, and, to
/// read, inside the installed package. Scripts come from mirrors, so the rest of the machine stays out of their
/// reach. Paths are taken as the system would take them, relative ones from the working folder, with ".." and links
/// followed.
namespace script_files {

/// Why the path may not be opened so; none if it may.
std::optional<std::string> Refusal(std::string_view path, bool writing);

/// Throws `Error` with the refusal.
void CheckMayOpen(std::string_view path, bool writing);

}  // namespace script_files
}  // namespace noxa
