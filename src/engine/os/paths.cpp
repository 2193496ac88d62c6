#include "engine/os/paths.h"

#include <algorithm>
#include <filesystem>

#include "engine/core/text.h"
#include "engine/os/files.h"

namespace noxa {

namespace fs = std::filesystem;

namespace {

template <class Walk>
std::vector<std::string> MatchingFiles(std::string_view folder, std::string_view pattern) {
    std::vector<std::string> found;
    for (const auto& entry : Walk(folder)) {
        if (entry.is_regular_file() && MatchesWildcard(entry.path().filename().native(), pattern)) {
            found.push_back(entry.path());
        }
    }
    std::ranges::sort(found);
    return found;
}

}  // namespace

std::string JoinPath(std::string_view first, std::string_view second) {
    if (first.empty() || second.starts_with('/')) return std::string(second);
    std::string path(first);
    if (!second.empty() && !first.ends_with('/')) path += '/';
    return path += second;
}

std::string AbsolutePath(std::string_view path) {
    return (fs::current_path() / path).lexically_normal();
}

bool IsInsideFolder(std::string_view folder, std::string_view path) {
    if (text::Contains(path, std::string_view("\0", 1))) return false;
    std::error_code error;
    // A missing folder followed by ".." hides a link from the first pass, but not from the second.
    const auto resolved = [&](std::string_view name) {
        return fs::weakly_canonical(fs::weakly_canonical(fs::current_path() / name, error), error);
    };
    const fs::path relative = resolved(path).lexically_relative(resolved(folder));
    return !relative.empty() && *relative.begin() != "..";
}

bool MatchesWildcard(std::string_view name, std::string_view pattern) {
    if (pattern == "*.*") return true;
    const std::u32string letters = text::Decode(name);
    const std::u32string wanted = text::Decode(pattern);

    // On a mismatch only the latest star needs to take one letter more.
    size_t at = 0, next = 0, afterStar = 0, starEnd = 0;
    while (at < letters.size()) {
        if (next < wanted.size() && wanted[next] == '*') {
            afterStar = ++next;
            starEnd = at;
        } else if (next < wanted.size() && (wanted[next] == '?' || wanted[next] == letters[at])) {
            ++next;
            ++at;
        } else if (afterStar > 0) {
            next = afterStar;
            at = ++starEnd;
        } else {
            return false;
        }
    }
    return wanted.find_first_not_of('*', next) == std::u32string::npos;
}

std::vector<std::string> FindFiles(std::string_view folder, std::string_view pattern, SearchDepth depth) {
    if (!FolderExists(folder)) return {};
    return depth == SearchDepth::AllFolders ? MatchingFiles<fs::recursive_directory_iterator>(folder, pattern)
                                            : MatchingFiles<fs::directory_iterator>(folder, pattern);
}

}  // namespace noxa
