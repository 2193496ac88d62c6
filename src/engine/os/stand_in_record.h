#pragma once

#include <string>
#include <string_view>

namespace noxa {

/// What the desktop's stand-ins for a phone's services were asked, so that one can read what a phone would have been
/// told: each line goes to "native_calls.log" in the home folder, and to the log at its lowest level, information.
/// Without a home folder (a test that names none) only the log has it. Any thread may call it.
void RecordStandInLine(std::string_view line);

/// The file that the lines go to; empty without a home folder.
std::string StandInRecordPath();

}  // namespace noxa
