/*
 * Helpers for the map editor's paths and ranges. The path functions build on FullPath, which turns
 * backslashes into "/" before it makes a path absolute and leaves an empty path empty.
 */
#include "world/mapeditor/editor_util.h"

#include <cmath>

#include "engine/core/text.h"
#include "engine/os/files.h"
#include "engine/os/paths.h"

namespace noxa {

std::string ME_Util::FullPath(std::string_view path) {
    return path.empty() ? "" : AbsolutePath(text::Replace(path, "\\", "/"));
}

void ME_Util::MakeSureParentDirectoryExisted(std::string_view path) {
    MakeParentFolders(FullPath(path));
}

std::string ME_Util::PathName(std::string_view path) {
    // Without a separator, find_last_of gives npos, and npos + 1 wraps to 0, so the whole text
    // comes back.
    return std::string(path.substr(path.find_last_of("/\\") + 1));
}

std::string ME_Util::RaletivePath(std::string_view path, std::string_view folder) {
    std::string rest = folder.empty() ? FullPath(path) : text::Replace(FullPath(path), FullPath(folder), "");
    return rest.erase(0, rest.find_first_not_of('/'));
}

float ME_Util::FixValue(float value, float min, float max) {
    if (!(max > min)) return min;
    // fmod keeps the sign of its first operand, so a negative rest is moved up by one span. With
    // the range 0 to 360, -30 becomes 330 and 370 becomes 10; 360 itself becomes 0.
    const float rest = std::fmod(value - min, max - min);
    return min + (rest < 0 ? rest + (max - min) : rest);
}

}  // namespace noxa
