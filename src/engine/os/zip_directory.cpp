/*
 * Indexes a zip archive by reading its central directory once, in the constructor, into a map from
 * entry name to header position and stored length. Find answers from that map alone. DataOffset
 * opens the archive again, because the directory tells where an entry's local header starts but
 * not where its data does. The file must therefore stay in place and unchanged while the index is
 * in use.
 */
#include "engine/os/zip_directory.h"

#include "engine/core/error.h"
#include "engine/core/format.h"
#include "engine/os/file_stream.h"

namespace noxa {

namespace {

constexpr std::string_view kEndMark = "PK\5\6";
constexpr std::string_view kEntryMark = "PK\1\2";
constexpr std::string_view kLocalHeaderMark = "PK\3\4";
constexpr size_t kEndRecordSize = 22;
constexpr size_t kLongestComment = 0xFFFF;
constexpr size_t kLocalHeaderSize = 30;
constexpr uint32_t kTooLarge = 0xFFFFFFFF;

void Require(bool condition, const std::filesystem::path& archive) {
    if (!condition) throw Error(Format("{0} is not a usable zip archive", archive.native()));
}

Bytes ReadCentralDirectory(const std::filesystem::path& archive) {
    FileStream file(archive, FileStream::Mode::Read);
    // A comment of up to 65,535 bytes may follow the 22-byte end record, so the last 65,557 bytes
    // are enough to find it. A shorter file is read whole.
    const int64_t tailSize = std::min<int64_t>(file.Length(), kEndRecordSize + kLongestComment);
    file.Seek(file.Length() - tailSize);
    const Bytes tail = file.ReadExactly(tailSize);
    // Searched from the back, so that the same four bytes in earlier data do not win.
    const size_t end = AsText(tail).rfind(kEndMark);
    Require(end != std::string_view::npos, archive);

    ByteReader record(ByteSpan(tail).subspan(end));
    record.Skip(12);  // The mark, disk numbers and entry counts.
    const auto size = record.Read<uint32_t>();
    const auto offset = record.Read<uint32_t>();
    // All ones in this field mean that the real value stands in a zip64 record, which is not read
    // here.
    Require(offset != kTooLarge, archive);
    file.Seek(offset);
    return file.ReadExactly(size);
}

}  // namespace

ZipDirectory::ZipDirectory(std::filesystem::path archive) : m_Archive(std::move(archive)) {
    const Bytes directory = ReadCentralDirectory(m_Archive);
    // Each record has 46 fixed bytes, then the name, extra field and comment. The reads and skips
    // must add up to exactly that, or the next mark check fails.
    for (ByteReader reader(directory); !reader.AtEnd();) {
        Entry entry;
        Require(reader.ReadText(4) == kEntryMark, m_Archive);
        reader.Skip(6);  // Versions and flags.
        // Method 0 means that the bytes are stored as they are.
        entry.isCompressed = reader.Read<uint16_t>() != 0;
        reader.Skip(8);  // Time and checksum.
        entry.storedLength = reader.Read<uint32_t>();
        reader.Skip(4);  // Decoded length.
        const size_t nameLength = reader.Read<uint16_t>();
        const size_t extraLength = reader.Read<uint16_t>();
        const size_t commentLength = reader.Read<uint16_t>();
        reader.Skip(8);  // Disk number and attributes.
        entry.headerOffset = reader.Read<uint32_t>();
        Require(entry.storedLength != kTooLarge && entry.headerOffset != kTooLarge, m_Archive);
        m_Entries.emplace(reader.ReadText(nameLength), entry);
        reader.Skip(extraLength + commentLength);
    }
}

const ZipDirectory::Entry* ZipDirectory::Find(std::string_view name) const {
    const auto found = m_Entries.find(name);
    return found == m_Entries.end() ? nullptr : &found->second;
}

int64_t ZipDirectory::DataOffset(const Entry& entry) const {
    FileStream file(m_Archive, FileStream::Mode::Read);
    file.Seek(entry.headerOffset);
    const Bytes header = file.ReadExactly(kLocalHeaderSize);
    ByteReader reader(header);
    Require(reader.ReadText(4) == kLocalHeaderMark, m_Archive);
    // The header has lengths of its own, which need not be those in the directory.
    reader.Seek(kLocalHeaderSize - 4);
    const int nameLength = reader.Read<uint16_t>();
    const int extraLength = reader.Read<uint16_t>();
    // The position is just past the 30 fixed bytes. A header at 1000 with a name of 8 and an extra
    // field of 20 gives 1058.
    return file.Position() + nameLength + extraLength;
}

}  // namespace noxa
