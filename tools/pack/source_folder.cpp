/*
 * Loads the source folders into one map in memory, from relative path to content, which the other
 * methods only read and cut into parts.
 */
#include "pack/source_folder.h"

#include "engine/core/error.h"
#include "engine/core/format.h"
#include "engine/core/text.h"
#include "engine/os/files.h"

namespace noxa {

namespace fs = std::filesystem;

SourceFolder::SourceFolder(const std::vector<std::string>& folders) {
    for (const std::string& folder : folders) {
        if (!fs::is_directory(folder)) throw Error(Format("{0} is not a folder", folder));
        for (const auto& entry : fs::recursive_directory_iterator(folder)) {
            // Paths are relative to their own folder, so the same path in a later folder replaces
            // the earlier content.
            if (entry.is_regular_file()) m_Files[entry.path().lexically_relative(folder)] = ReadFile(entry);
        }
    }
}

FileSet SourceFolder::Below(const std::string& folder) const {
    FileSet files;
    for (const auto& [path, content] : m_Files) {
        // The slash keeps "bundles2/a" out of "bundles".
        if (path.starts_with(folder + "/")) files.emplace(path.substr(folder.size() + 1), content);
    }
    return files;
}

std::map<std::string, FileSet> SourceFolder::Bundles() const {
    const FileSet files = Below("bundles");
    std::set<std::string> folders;
    // Only folders that hold a file directly.
    for (const auto& [path, content] : files) folders.insert(fs::path(path).parent_path());

    std::map<std::string, FileSet> bundles;
    for (const auto& [path, content] : files) {
        // Tries the shortest leading folder first. With "ui/main/a.png" and "ui/main/icons/b.png",
        // "ui" holds no file itself but "ui/main" does, so both belong to the bundle "ui/main",
        // the second as "icons/b.png".
        size_t slash = path.find('/');
        while (slash != std::string::npos && !folders.contains(path.substr(0, slash)))
            slash = path.find('/', slash + 1);
        if (slash == std::string::npos) throw Error(Format("bundles/{0} lies in no bundle's folder", path));
        bundles[text::ToLower(path.substr(0, slash))].emplace(path.substr(slash + 1), content);
    }
    return bundles;
}

Json SourceFolder::ReadJson(const std::string& path) const {
    const auto file = m_Files.find(path);
    try {
        return file == m_Files.end() ? Json() : Json::Parse(AsText(file->second));
    } catch (const Error& error) {
        throw Error(Format("{0}: {1}", path, error.what()));
    }
}

}  // namespace noxa
