#pragma once

#include <functional>
#include <optional>

#include "engine/core/ordered_map.h"
#include "engine/os/file_stream.h"

namespace noxa {

enum class FileAccess { Read, Write, ReadWrite };

/// The archive that the scripts ship and are patched in; docs/framework.md gives the format. Ids are compared exactly.
/// Failures are thrown as `Error`. One thread uses a package at a time.
///
/// A store is whole or not at all: one that was interrupted is undone when the package is next opened.
class FilePackage {
public:
    static constexpr int PACKAGE_HEADER_SIZE = 16;
    static constexpr int PACKAGE_SINGLE_FILE_INDEX_SIZE = 18;

    struct PackageHeader {
        int32_t _ver = 0;
        int32_t _flag = 19880621;
        int32_t _fileIndexTableOffset = PACKAGE_HEADER_SIZE;
        int32_t _dataOffset = PACKAGE_HEADER_SIZE;
    };

    struct FileIndex {
        int32_t _dataOffset = 0;
        int32_t _dataLen = 0;
        int32_t _rawSize = 0;
        int32_t _flag = 0;
        std::string _id;
    };

    /// Answers true to stop the walk.
    using PackageTraverseCallback = std::function<bool(const FileIndex&)>;

    /// The file of a package that holds these ids and bodies, as storing them one by one would leave it.
    static Bytes Build(const std::vector<std::pair<std::string, Bytes>>& files);

    /// A missing file is made if the access allows writing, and is an empty package if not.
    FilePackage(const std::string& path, FileAccess access);

    FileStream* GetFileStream() { return _fs ? &*_fs : nullptr; }
    int GetFileCount() const { return static_cast<int>(_fileIndexTable.size()); }
    const FileIndex* FindFileIndex(std::string_view id) const;
    /// None for an absent id, which is not the same as an empty entry.
    std::optional<Bytes> ReadFile(std::string_view id);
    /// Stores the first `buffLen` bytes, which are on the disk when it returns. An empty body stands for a script that
    /// was removed.
    const FileIndex& UpdateFile(const std::string& id, ByteSpan buff, int buffLen, int rawSize, int flag);
    /// In the order in which the ids were first stored. Answers whether the callback stopped it.
    bool Traverse(const PackageTraverseCallback& callback) const;
    void Close();

private:
    void ReadIndex();

    std::optional<FileStream> _fs;
    FileAccess _access;
    PackageHeader _header;
    OrderedMap<std::string, FileIndex> _fileIndexTable;
};

struct FilePackageUtil {
    /// Stores a file of the disk.
    static void UpdateFile(FilePackage& package, const std::string& filePath, const std::string& id);
    /// Stores every entry of the patch in the other package.
    static void CombinePackage(const std::string& destPackPath, const std::string& patchPackPath);
    static void DoCombinePackage(FilePackage& dest, FilePackage& patch);
    /// Stores the files that lie directly in a folder, each under its path without `srcRoot`.
    static void PackFolder(const std::string& destPackPath, const std::string& srcRoot, const std::string& folderName);
};

}  // namespace noxa
