/*
 * Judges a path that a script wants to open by the folder it lies in: the data folder serves both
 * uses, the package folder only reading. `Refusal` answers with a text, and `CheckMayOpen` throws
 * that same text.
 */
#include "script/script_files.h"

#include "engine/core/error.h"
#include "engine/core/format.h"
#include "engine/os/environment.h"
#include "engine/os/paths.h"

namespace noxa::script_files {
namespace {

bool IsInside(const std::string& folder, std::string_view path) {
    return !folder.empty() && IsInsideFolder(folder, path);
}

}  // namespace

std::optional<std::string> Refusal(std::string_view path, bool writing) {
    const Environment& environment = Environment::Get();
    // With no home folder the empty string makes the next test fail, so every write is refused
    // then.
    const std::string dataFolder = environment.homeFolder.empty() ? std::string() : environment.DataFolder();
    if (IsInside(dataFolder, path)) return std::nullopt;
    if (!writing && IsInside(environment.packageFolder, path)) return std::nullopt;
    return Format(writing ? "{0}: scripts may write only inside the data folder"
                          : "{0}: scripts may read only inside the data folder and the installed package",
                  path);
}

void CheckMayOpen(std::string_view path, bool writing) {
    if (std::optional<std::string> refusal = Refusal(path, writing)) throw Error(*refusal);
}

}  // namespace noxa::script_files
