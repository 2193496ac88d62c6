/*
 * Maps a script name to a path in the search folders, and that path to bytes. `Read` and `Has`
 * each ask their own hook first and go through `Find` only without one, so the two hooks have to
 * agree.
 */
#include "script/script_finder.h"

#include <algorithm>
#include <filesystem>

#include "engine/core/text.h"
#include "engine/os/files.h"

namespace noxa {
namespace {

bool IsFile(const std::filesystem::path& path) {
    // The overload with an error code does not throw: a path that cannot be examined counts as no
    // file.
    std::error_code ignored;
    return std::filesystem::is_regular_file(path, ignored);
}

}  // namespace

void ScriptFinder::AddSearchPath(std::string folder) {
    if (std::ranges::find(m_SearchPaths, folder) == m_SearchPaths.end()) m_SearchPaths.push_back(std::move(folder));
}

std::optional<std::string> ScriptFinder::Find(std::string_view name, std::string_view extension) const {
    if (name.empty()) return std::string();
    std::string file = text::ToLower(name);
    // "Main" becomes "main.lua", while "main.lua" stays as it is.
    if (!file.ends_with(extension)) file += extension;
    if (file.starts_with('/')) return file;

    for (const std::string& folder : m_SearchPaths) {
        const std::filesystem::path path = std::filesystem::path(folder) / file;
        if (IsFile(path)) return path.string();
    }
    return std::nullopt;
}

std::optional<Bytes> ScriptFinder::Read(std::string_view name) const {
    if (m_ReadHook) return m_ReadHook(name);
    const std::optional<std::string> path = Find(name);
    // Tested here because `Find` returns empty and rooted names unchecked.
    if (!path || !IsFile(*path)) return std::nullopt;
    return ReadFile(*path);
}

bool ScriptFinder::Has(std::string_view name) const {
    if (m_HasHook) return m_HasHook(name);
    const std::optional<std::string> path = Find(name);
    return path && IsFile(*path);
}

}  // namespace noxa
