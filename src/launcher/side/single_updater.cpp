/*
 * Writes and reads an update list as plain lines, and reads the one named on the command line at
 * the start. Encoding and decoding must agree on the order of lines, since nothing in the text
 * marks a key or a value.
 */
#include "launcher/side/single_updater.h"

#include "engine/core/format.h"
#include "engine/core/text.h"
#include "engine/os/environment.h"
#include "engine/os/files.h"

namespace noxa {

void GP_SingleUpdater::EncodeUpdateList(const std::string& filePath, const std::string& baseUrl,
                                        const std::string& baseFolder, const Entries& entries) {
    std::string lines = Format("{0}\n{1}\n", baseUrl, baseFolder);
    // Neither a key nor a value may contain a line break, which would shift all pairs after it.
    for (const auto& [key, value] : entries) lines += Format("{0}\n{1}\n", key, value);
    WriteFileAtomically(filePath, lines);
}

void GP_SingleUpdater::DecodeUpdateList(const std::string& filePath, std::string& baseUrl, std::string& baseFolder,
                                        Entries& entries) {
    const auto lines = text::Lines(ReadTextFile(filePath));
    // Two heading lines and two per entry make an even count: three entries give 8 lines, and 7
    // means a lost value.
    if (lines.empty() || lines.size() % 2 != 0) throw Error(Format("The update list {0} is cut short", filePath));
    baseUrl = lines[0];
    baseFolder = lines[1];
    for (size_t i = 2; i < lines.size(); i += 2) {
        if (!entries.try_emplace(lines[i], lines[i + 1]).second) throw Error(Format("{0} is listed twice", lines[i]));
    }
}

Routine GP_SingleUpdater::Start() {
    const auto& commandLine = Environment::Get().commandLine;  // It starts with the program's own name.
    // The count is tested first, because element 1 exists only from two arguments on.
    if (commandLine.size() < 2 || !FileExists(commandLine[1])) {
        ProgressInfo->SetText("Args Error!");
        co_return;
    }
    std::string baseUrl, baseFolder;
    Entries entries;
    DecodeUpdateList(commandLine[1], baseUrl, baseFolder, entries);
}

}  // namespace noxa
