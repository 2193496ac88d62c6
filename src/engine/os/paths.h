#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace noxa {

/// Puts one "/" between two parts unless the first ends with one. An empty part adds nothing, and a second part
/// that starts with "/" stands alone. Nothing is tidied, so the "//" of an address survives.
std::string JoinPath(std::string_view first, std::string_view second);
template <class... More>
std::string JoinPath(std::string_view first, std::string_view second, std::string_view third, const More&... more) {
    return JoinPath(JoinPath(first, second), third, more...);
}

/// From the working folder, with "." and ".." resolved. The path need not exist.
std::string AbsolutePath(std::string_view path);
/// Whether `path` is the folder or lies below it, once ".." and links are followed. For names from outside.
bool IsInsideFolder(std::string_view folder, std::string_view path);

/// "*" stands for any characters and "?" for one; "*.*" also matches a name without a dot.
bool MatchesWildcard(std::string_view name, std::string_view pattern);

enum class SearchDepth { TopFolder, AllFolders };
/// The files whose names match, sorted, each as `folder` joined with its place below it. Empty for a missing folder.
std::vector<std::string> FindFiles(std::string_view folder, std::string_view pattern, SearchDepth depth);

}  // namespace noxa
