/*
 * Keeps opened packages in a map by file name, in opening order; a search for an id asks them in
 * that order, so the earliest opened package wins.
 */
#include "framework/data/file_package_manager.h"

#include "engine/os/paths.h"

namespace noxa {

FilePackage* FilePackageManager::FindPackage(std::string_view name) {
    const auto found = _packageMap.find(name);
    return found == _packageMap.end() ? nullptr : &found->second;
}

FilePackage& FilePackageManager::OpenPackage(const std::string& name) {
    return _packageMap.try_emplace(name, JoinPath(_rootPath, name), FileAccess::ReadWrite).first->second;
}

bool FilePackageManager::FindFile(std::string_view id, FilePackage*& package, const FilePackage::FileIndex*& index) {
    for (auto& [name, candidate] : _packageMap) {
        package = &candidate;
        // `index` points into the package's own table, so it must not be used after that package
        // is closed.
        index = candidate.FindFileIndex(id);
        if (index) return true;
    }
    package = nullptr;
    index = nullptr;
    return false;
}

void FilePackageManager::Close() {
    _packageMap.clear();
    _rootPath.clear();
}

}  // namespace noxa
