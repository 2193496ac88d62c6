#include "engine/os/stand_in_record.h"

#include <mutex>
#include <string>

#include "engine/core/log.h"
#include "engine/core/text.h"
#include "engine/os/environment.h"
#include "engine/os/files.h"

namespace noxa {

std::string StandInRecordPath() {
    const std::string& home = Environment::Get().homeFolder;
    return home.empty() ? std::string() : home + "/native_calls.log";
}

void RecordStandInLine(std::string_view line) {
    // One entry a line, whatever the arguments held.
    const std::string flat = text::Replace(text::Replace(std::string(line), "\r", "\\r"), "\n", "\\n");
    Log::Info("Stand-in: {0}", flat);
    const std::string path = StandInRecordPath();
    if (path.empty()) return;
    static std::mutex writing;
    const std::lock_guard lock(writing);
    try {
        AppendToFile(path, flat + "\n");
    } catch (const std::exception& error) {
        Log::Warning("The stand-in's record {0} cannot be written: {1}", path, error.what());
    }
}

}  // namespace noxa
