/*
 * Stores script bodies in one file: a header, then the bodies, then an index table that runs to
 * the end. Opening undoes an interrupted store and loads the table into memory, where lookups are
 * answered. A store puts the body into its old place or where the table began, writes the table
 * again behind the bodies, and updates the index in memory last. Combining and folder packing
 * repeat that single store, so a failure midway keeps the entries stored before it.
 */
#include "framework/data/file_package.h"

#include <set>

#include "engine/core/error.h"
#include "engine/core/format.h"
#include "engine/core/text.h"
#include "engine/os/files.h"
#include "engine/os/paths.h"
#include "framework/data/undo_file.h"

namespace noxa {
namespace {

using FileIndex = FilePackage::FileIndex;
using PackageHeader = FilePackage::PackageHeader;

Bytes Encode(const PackageHeader& header) {
    ByteWriter writer;
    for (const int32_t field : {header._ver, header._flag, header._fileIndexTableOffset, header._dataOffset}) {
        writer.Write(field);
    }
    return writer.Take();
}

void WriteEntry(ByteWriter& table, const FileIndex& entry) {
    if (entry._id.size() > UINT16_MAX) throw Error("A script's id is longer than a package can store");
    // An entry takes 2 bytes for the id's length, 16 for the four numbers and then the id itself,
    // so an id of 3 bytes makes 21. `ReadEntry` must keep the same order.
    table.Write(static_cast<uint16_t>(entry._id.size()));
    for (const int32_t field : {entry._dataOffset, entry._dataLen, entry._rawSize, entry._flag}) table.Write(field);
    table.WriteText(entry._id);
}

FileIndex ReadEntry(ByteReader& table) {
    const auto idSize = table.Read<uint16_t>();
    FileIndex entry;
    for (int32_t* field : {&entry._dataOffset, &entry._dataLen, &entry._rawSize, &entry._flag}) {
        *field = table.Read<int32_t>();
    }
    entry._id = table.ReadText(idSize);
    return entry;
}

/// Makes room for a body where the table begins, and returns that offset.
int32_t Reserve(PackageHeader& header, size_t length) {
    // Compares with the room that is left, because adding first could overflow. With the table at
    // 16, a body of 10 bytes gets offset 16 and moves the table to 26.
    if (length > static_cast<size_t>(INT32_MAX - header._fileIndexTableOffset)) throw Error("The package is full");
    return std::exchange(header._fileIndexTableOffset, header._fileIndexTableOffset + static_cast<int32_t>(length));
}

}  // namespace

Bytes FilePackage::Build(const std::vector<std::pair<std::string, Bytes>>& files) {
    PackageHeader header;
    ByteWriter table;
    std::set<std::string_view> ids;
    for (const auto& [id, body] : files) {
        if (!ids.insert(id).second) throw Error(Format("Two scripts have the id {0}", id));
        const auto length = static_cast<int32_t>(body.size());
        WriteEntry(table, {Reserve(header, body.size()), length, length, 0, id});
    }
    ByteWriter file;
    // Encoded after the loop, when the table's offset is final: bodies of 10 and 5 bytes lie at 16
    // and 26, with the table at 31.
    file.WriteBytes(Encode(header));
    for (const auto& [id, body] : files) file.WriteBytes(body);
    file.WriteBytes(table.Take());
    return file.Take();
}

FilePackage::FilePackage(const std::string& path, FileAccess access) : _access(access) {
    UndoFile::Recover(path);
    if (!FileExists(path)) {
        // Leaves the stream unset and the index empty, so reads find nothing and `UpdateFile`
        // throws.
        if (access == FileAccess::Read) return;
        WriteFileAtomically(path, Encode(_header));
    }
    _fs.emplace(path, access == FileAccess::Read ? FileStream::Mode::Read : FileStream::Mode::OpenOrCreate);
    try {
        ReadIndex();
    } catch (const Error& error) {
        throw Error(Format("The script package {0} is damaged: {1}", path, error.what()));
    }
}

void FilePackage::ReadIndex() {
    const Bytes headerBytes = _fs->ReadExactly(PACKAGE_HEADER_SIZE);
    ByteReader header(headerBytes);
    for (int32_t* field : {&_header._ver, &_header._flag, &_header._fileIndexTableOffset, &_header._dataOffset}) {
        *field = header.Read<int32_t>();
    }
    const int64_t tableOffset = _header._fileIndexTableOffset;
    // An offset equal to the length is allowed: that is a package without entries, such as a new
    // one.
    if (tableOffset < PACKAGE_HEADER_SIZE || tableOffset > _fs->Length()) throw Error("its table lies outside it");

    _fs->Seek(tableOffset);
    const Bytes tableBytes = _fs->ReadExactly(_fs->Length() - tableOffset);
    for (ByteReader table(tableBytes); table.Remaining() >= PACKAGE_SINGLE_FILE_INDEX_SIZE;) {
        const FileIndex entry = ReadEntry(table);
        // Subtracting avoids an overflow of offset plus length. With the table at 31, an entry at
        // 26 may hold 5 bytes, but not 6.
        if (entry._dataOffset < PACKAGE_HEADER_SIZE || entry._dataLen < 0 ||
            entry._dataLen > tableOffset - entry._dataOffset) {
            throw Error(Format("{0} lies outside its data", entry._id));
        }
        if (!_fileIndexTable.try_emplace(entry._id, entry).second)
            throw Error(Format("{0} is listed twice", entry._id));
    }
}

const FileIndex* FilePackage::FindFileIndex(std::string_view id) const {
    const auto found = _fileIndexTable.find(id);
    return found == _fileIndexTable.end() ? nullptr : &found->second;
}

std::optional<Bytes> FilePackage::ReadFile(std::string_view id) {
    const FileIndex* entry = FindFileIndex(id);
    if (!entry) return std::nullopt;
    _fs->Seek(entry->_dataOffset);
    return _fs->ReadExactly(entry->_dataLen);
}

const FileIndex& FilePackage::UpdateFile(const std::string& id, ByteSpan buff, int buffLen, int rawSize, int flag) {
    if (!_fs || _access == FileAccess::Read) throw Error("The script package is not open for writing");
    if (buffLen < 0 || static_cast<size_t>(buffLen) > buff.size()) throw Error("The body is shorter than its length");

    const FileIndex* old = FindFileIndex(id);
    PackageHeader header = _header;
    // A body that fits reuses the old place, otherwise it goes behind the others and the old bytes
    // stay unused. The room is judged by the last length: after 10 bytes are replaced by 4, a body
    // of 8 moves.
    const int32_t offset = old && old->_dataLen >= buffLen ? old->_dataOffset : Reserve(header, buffLen);
    const FileIndex stored{offset, buffLen, rawSize, flag, id};

    ByteWriter table;
    // `old` points into this table, so comparing addresses finds the replaced entry, which keeps
    // its position; a new id goes last.
    for (const auto& [key, entry] : _fileIndexTable) WriteEntry(table, &entry == old ? stored : entry);
    if (!old) WriteEntry(table, stored);
    const Bytes tableBytes = table.Take();
    UndoFile::Apply(*_fs, Encode(header), {{offset, buff.first(buffLen)}, {header._fileIndexTableOffset, tableBytes}});

    // Only now, so that after a failure the index still agrees with the file.
    _header = header;
    return _fileIndexTable[stored._id] = stored;
}

bool FilePackage::Traverse(const PackageTraverseCallback& callback) const {
    // The callback must not store into this same package, since that would change the table during
    // the walk.
    return std::ranges::any_of(_fileIndexTable, [&](const auto& entry) { return callback(entry.second); });
}

void FilePackage::Close() {
    _fileIndexTable.clear();
    _fs.reset();
}

void FilePackageUtil::UpdateFile(FilePackage& package, const std::string& filePath, const std::string& id) {
    const Bytes body = ReadFile(filePath);
    if (body.size() > INT32_MAX) throw Error(Format("{0} is too large for a script package", filePath));
    const auto length = static_cast<int>(body.size());
    package.UpdateFile(id, body, length, length, 0);
}

void FilePackageUtil::CombinePackage(const std::string& destPackPath, const std::string& patchPackPath) {
    FilePackage dest(destPackPath, FileAccess::ReadWrite);
    FilePackage patch(patchPackPath, FileAccess::ReadWrite);
    DoCombinePackage(dest, patch);
}

void FilePackageUtil::DoCombinePackage(FilePackage& dest, FilePackage& patch) {
    patch.Traverse([&](const FileIndex& entry) {
        // The id comes from the patch's own index, so its body is there. An empty body is stored
        // too, which carries a removal over.
        dest.UpdateFile(entry._id, *patch.ReadFile(entry._id), entry._dataLen, entry._rawSize, entry._flag);
        return false;
    });
}

void FilePackageUtil::PackFolder(const std::string& destPackPath, const std::string& srcRoot,
                                 const std::string& folderName) {
    const std::string folder = JoinPath(srcRoot, folderName);
    // Checked before the package is opened, so a wrong folder name does not create an empty
    // package file.
    if (!FolderExists(folder)) throw Error(Format("There is no folder {0}", folder));
    FilePackage package(destPackPath, FileAccess::ReadWrite);
    for (const std::string& path : FindFiles(folder, "*", SearchDepth::TopFolder)) {
        UpdateFile(package, path, srcRoot.empty() ? path : text::Replace(path, srcRoot, ""));
    }
}

}  // namespace noxa
