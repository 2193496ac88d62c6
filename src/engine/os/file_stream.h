#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <span>

#include "engine/core/bytes.h"

namespace noxa {

/// An open file, unbuffered, which others may read and write meanwhile. Every failure throws `Error` with the path
/// and the system's reason.
class FileStream {
public:
    enum class Mode {
        Read,
        Create,        ///< Read and write; emptied or made.
        OpenOrCreate,  ///< Read and write; what it holds stays.
        Append,
    };

    FileStream(std::filesystem::path path, Mode mode);
    FileStream(FileStream&& other) noexcept;
    FileStream& operator=(FileStream&& other) noexcept;
    ~FileStream();

    /// Fills the buffer unless the file ends first, and returns the count.
    size_t Read(std::span<uint8_t> buffer);
    /// Throws if the file ends first.
    Bytes ReadExactly(size_t count);
    /// Hands over the rest of the file block by block.
    void ReadBlocks(const std::function<void(ByteSpan)>& take);
    void Write(ByteSpan bytes);

    int64_t Position() const;
    void Seek(int64_t position);
    int64_t Length() const;
    /// Cuts the file or pads it with zeros; the position stays.
    void SetLength(int64_t length);
    /// Returns once what was written is on the disk.
    void Sync();

    const std::filesystem::path& Path() const { return m_Path; }

private:
    /// Passes on the result of a system call unless it failed.
    int64_t Checked(int64_t result, const char* action) const;

    std::filesystem::path m_Path;
    int m_Descriptor = -1;
};

/// The new content of a file, written beside it. `Commit` puts it in place in one step; without that the old file
/// stays and nothing is left behind. Makes missing folders.
class FileReplacement {
public:
    explicit FileReplacement(std::filesystem::path target);
    ~FileReplacement();

    void Write(ByteSpan bytes) { m_Draft.Write(bytes); }
    void Commit();

private:
    std::filesystem::path m_Target;
    FileStream m_Draft;
    bool m_Committed = false;
};

}  // namespace noxa
