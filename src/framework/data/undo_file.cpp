#include "framework/data/undo_file.h"

#include "engine/os/files.h"

namespace noxa {
namespace {

namespace fs = std::filesystem;

fs::path UndoPathOf(fs::path path) {
    return path += ".undo";
}

/// As much of the range as the file holds.
Bytes ReadRange(FileStream& file, int64_t offset, size_t count) {
    Bytes bytes(count);
    file.Seek(offset);
    bytes.resize(file.Read(bytes));
    return bytes;
}

void WriteAt(FileStream& file, int64_t offset, ByteSpan bytes) {
    file.Seek(offset);
    file.Write(bytes);
}

void WriteBlock(ByteWriter& writer, ByteSpan bytes) {
    writer.WriteVarUInt(bytes.size());
    writer.WriteBytes(bytes);
}

ByteSpan ReadBlock(ByteReader& reader) {
    return reader.ReadBytes(reader.ReadVarUInt());
}

/// Both headers, the old length, and the offset and old bytes of each edit.
Bytes RecordUndo(FileStream& file, ByteSpan header, const std::vector<UndoFile::Edit>& edits) {
    ByteWriter undo;
    WriteBlock(undo, ReadRange(file, 0, header.size()));
    WriteBlock(undo, header);
    undo.Write(file.Length());
    for (const auto& [offset, bytes] : edits) {
        undo.Write(offset);
        WriteBlock(undo, ReadRange(file, offset, bytes.size()));
    }
    return undo.Take();
}

void Undo(FileStream file, ByteSpan record) {
    ByteReader undo(record);
    const ByteSpan oldHeader = ReadBlock(undo);
    const ByteSpan newHeader = ReadBlock(undo);
    const auto oldLength = undo.Read<int64_t>();

    // A reinstall may have put another file here since, which these bytes would ruin.
    const Bytes header = ReadRange(file, 0, oldHeader.size());
    const bool isSameFile = std::ranges::equal(header, oldHeader) || std::ranges::equal(header, newHeader);
    if (!isSameFile || file.Length() < oldLength) return;

    while (!undo.AtEnd()) {
        const auto offset = undo.Read<int64_t>();
        WriteAt(file, offset, ReadBlock(undo));
    }
    WriteAt(file, 0, oldHeader);
    file.SetLength(oldLength);
    file.Sync();
}

}  // namespace

void UndoFile::Apply(FileStream& file, ByteSpan header, const std::vector<Edit>& edits) {
    Recover(file.Path());
    WriteFileAtomically(UndoPathOf(file.Path()), RecordUndo(file, header, edits));
    try {
        for (const auto& [offset, bytes] : edits) WriteAt(file, offset, bytes);
        WriteAt(file, 0, header);
        file.Sync();
    } catch (const std::exception&) {
        Recover(file.Path());
        throw;
    }
    fs::remove(UndoPathOf(file.Path()));
}

void UndoFile::Recover(const fs::path& path) {
    const fs::path undoPath = UndoPathOf(path);
    if (!FileExists(undoPath)) return;
    if (FileExists(path)) Undo(FileStream(path, FileStream::Mode::OpenOrCreate), ReadFile(undoPath));
    fs::remove(undoPath);
}

}  // namespace noxa
