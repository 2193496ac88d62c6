/*
 * Offers whole-file operations on paths: reading, replacing, copying, appending, and asking for or
 * changing a file's status. Content goes through `FileStream` and `FileReplacement`, so their
 * errors reach the caller unchanged. The status functions share `StatusOf`, which follows symbolic
 * links.
 */
#include "engine/os/files.h"

#include <sys/stat.h>

#include "engine/core/text.h"
#include "engine/os/file_stream.h"
#include "engine/os/system_error.h"

namespace noxa {

namespace fs = std::filesystem;

namespace {

struct stat StatusOf(const fs::path& path) {
    struct stat status {};
    if (stat(path.c_str(), &status) != 0) ThrowSystemError("examine", path.native());
    return status;
}

}  // namespace

bool FileExists(const fs::path& path) {
    // Any failure, such as a folder that may not be searched, counts as "no".
    std::error_code ignored;
    return fs::is_regular_file(path, ignored);
}

bool FolderExists(const fs::path& path) {
    std::error_code ignored;
    return fs::is_directory(path, ignored);
}

Bytes ReadFile(const fs::path& path) {
    FileStream file(path, FileStream::Mode::Read);
    // The length is only a hint: the system's own files give none, and others may grow. The spare byte shows that.
    Bytes bytes(file.Length() + 1);
    const size_t count = file.Read(bytes);
    // A 5-byte file gets a buffer of 6, and the count of 5 proves that its end was reached. Had it
    // grown to 9, the buffer would be full and the last 3 bytes would come from `ReadBlocks`.
    if (count < bytes.size()) {
        bytes.resize(count);
    } else {
        file.ReadBlocks([&](ByteSpan block) { bytes.insert(bytes.end(), block.begin(), block.end()); });
    }
    return bytes;
}

std::string ReadTextFile(const fs::path& path) {
    // The view points into a temporary that dies with this statement, so the text is copied out
    // here.
    return std::string(text::WithoutByteOrderMark(AsText(ReadFile(path))));
}

void WriteFileAtomically(const fs::path& path, ByteSpan bytes) {
    FileReplacement replacement(path);
    // If this throws, the commit is not reached and the old file stays.
    replacement.Write(bytes);
    replacement.Commit();
}

void CopyFileAtomically(const fs::path& source, const fs::path& target) {
    // Opened first, so that a missing source fails before any folder or draft is made.
    FileStream file(source, FileStream::Mode::Read);
    FileReplacement replacement(target);
    file.ReadBlocks([&](ByteSpan block) { replacement.Write(block); });
    replacement.Commit();
}

void AppendToFile(const fs::path& path, std::string_view text) {
    // Unlike the atomic writers, this makes no folders; a missing one is an error.
    FileStream(path, FileStream::Mode::Append).Write(AsBytes(text));
}

void MakeParentFolders(const fs::path& file) {
    // A bare file name lies in the working folder, which needs no making.
    if (!file.has_parent_path()) return;
    std::error_code error;
    fs::create_directories(file.parent_path(), error);
    // The error code decides, because `create_directories` also returns false when the folders
    // were already there.
    if (error) ThrowSystemError("make the folder of", file.native(), error.value());
}

DateTime LastWriteTime(const fs::path& path) {
    const timespec time = StatusOf(path).st_mtim;
    return DateTime(std::chrono::seconds(time.tv_sec) + std::chrono::nanoseconds(time.tv_nsec));
}

bool IsReadOnly(const fs::path& path) {
    return (StatusOf(path).st_mode & S_IWUSR) == 0;
}

void SetReadOnly(const fs::path& path, bool readOnly) {
    const mode_t mode = StatusOf(path).st_mode;
    // Taking the right away affects everyone, but only the owner gets it back: 0664 becomes 0444,
    // and that becomes 0644.
    const mode_t wanted = readOnly ? mode & ~(S_IWUSR | S_IWGRP | S_IWOTH) : mode | S_IWUSR;
    if (wanted != mode && chmod(path.c_str(), wanted) != 0) ThrowSystemError("change the rights of", path.native());
}

}  // namespace noxa
