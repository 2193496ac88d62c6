#pragma once

#include "framework/data/file_package.h"

namespace noxa {

/// Keeps several script packages of one folder open, for reading and writing.
class FilePackageManager {
public:
    explicit FilePackageManager(std::string root) : _rootPath(std::move(root)) {}

    const std::string& GetRootPath() const { return _rootPath; }
    int GetPackageNum() const { return static_cast<int>(_packageMap.size()); }
    FilePackage* FindPackage(std::string_view name);
    /// The one that is open under that name, or else the file, which is made if it is missing.
    FilePackage& OpenPackage(const std::string& name);
    /// Looks in the order in which they were opened. Both results are null if none has the id.
    bool FindFile(std::string_view id, FilePackage*& package, const FilePackage::FileIndex*& index);
    /// Closes them all, and forgets the folder.
    void Close();

private:
    std::string _rootPath;
    OrderedMap<std::string, FilePackage> _packageMap;
};

}  // namespace noxa
