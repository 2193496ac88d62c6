/*
 * Wraps a file descriptor in an object that closes it, and builds the replacement of whole files
 * on top. The methods pass their system calls through `Checked`, which turns a failure into an
 * exception that names the path. A `FileReplacement` writes to a draft beside the target, and
 * `Commit` flushes the draft and renames it over the target. Drafts that outlive their process are
 * found again by the pattern of their names.
 */
#include "engine/os/file_stream.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <utility>

#include "engine/core/format.h"
#include "engine/os/drafts.h"
#include "engine/os/files.h"
#include "engine/os/paths.h"
#include "engine/os/system_error.h"

namespace noxa {

namespace fs = std::filesystem;

namespace {

constexpr size_t kBlockSize = 64 * 1024;

int OpenFlags(FileStream::Mode mode) {
    switch (mode) {
        case FileStream::Mode::Create: return O_RDWR | O_CREAT | O_TRUNC;
        case FileStream::Mode::OpenOrCreate: return O_RDWR | O_CREAT;
        case FileStream::Mode::Append: return O_WRONLY | O_CREAT | O_APPEND;
        case FileStream::Mode::Read: break;
    }
    return O_RDONLY;
}

/// In the target's folder, since only there is a rename atomic; unique, since several writers may race.
FileStream OpenDraftBeside(const fs::path& target) {
    // The process id tells processes apart and the counter tells threads apart: the third draft of
    // process 4321 is ".draft-4321-3".
    static std::atomic<uint64_t> serial;
    MakeParentFolders(target);
    return {target.parent_path() / Format(".draft-{0}-{1}", getpid(), ++serial), FileStream::Mode::Create};
}

}  // namespace

void DeleteAbandonedDrafts(std::string_view folder) {
    // This process may still be writing its own drafts, so they are spared. The dash at the end
    // matters: without it process 12 would also spare the drafts of process 123.
    const std::string own = Format(".draft-{0}-", getpid());
    for (const fs::path draft : FindFiles(folder, ".draft-*", SearchDepth::AllFolders)) {
        if (!draft.filename().native().starts_with(own)) unlink(draft.c_str());
    }
}

FileStream::FileStream(fs::path path, Mode mode) : m_Path(std::move(path)) {
    // The system would stop reading the name there, and open another file.
    if (m_Path.native().find('\0') != std::string::npos) ThrowSystemError("open", m_Path.c_str(), EINVAL);
    // O_CLOEXEC keeps the descriptor out of programs that this process starts. The process's umask
    // narrows the rights 0666.
    m_Descriptor = static_cast<int>(Checked(open(m_Path.c_str(), OpenFlags(mode) | O_CLOEXEC, 0666), "open"));
}

// The source is left with -1, so that only one of the two closes the descriptor.
FileStream::FileStream(FileStream&& other) noexcept
    : m_Path(std::move(other.m_Path)), m_Descriptor(std::exchange(other.m_Descriptor, -1)) {}

// The old file goes to `other` and stays open until that is destroyed or assigned to.
FileStream& FileStream::operator=(FileStream&& other) noexcept {
    std::swap(m_Path, other.m_Path);
    std::swap(m_Descriptor, other.m_Descriptor);
    return *this;
}

FileStream::~FileStream() {
    if (m_Descriptor >= 0) close(m_Descriptor);
}

size_t FileStream::Read(std::span<uint8_t> buffer) {
    size_t filled = 0;
    while (filled < buffer.size()) {
        const auto rest = buffer.subspan(filled);
        // One call may deliver less than was asked for, and only 0 means the end. A call that a
        // signal interrupts is repeated.
        const int64_t count = Checked(TEMP_FAILURE_RETRY(read(m_Descriptor, rest.data(), rest.size())), "read");
        if (count == 0) break;
        filled += count;
    }
    return filled;
}

Bytes FileStream::ReadExactly(size_t count) {
    // Tested before allocating, because the count often comes from the file itself.
    if (std::cmp_less_equal(count, Length() - Position())) {
        Bytes bytes(count);
        if (Read(bytes) == count) return bytes;
    }
    throw Error(Format("Cannot read {0}: it ends too early", m_Path.native()));
}

// The blocks share one buffer, so `take` must not keep the span. 150000 bytes arrive as 65536,
// 65536 and 18928; at the end of the file `take` is not called at all.
void FileStream::ReadBlocks(const std::function<void(ByteSpan)>& take) {
    Bytes block(kBlockSize);
    while (const size_t count = Read(block)) take(ByteSpan(block).first(count));
}

void FileStream::Write(ByteSpan bytes) {
    while (!bytes.empty()) {
        // The system may accept only a part, and the loop then offers the remainder.
        bytes = bytes.subspan(Checked(TEMP_FAILURE_RETRY(write(m_Descriptor, bytes.data(), bytes.size())), "write"));
    }
}

int64_t FileStream::Position() const {
    return Checked(lseek(m_Descriptor, 0, SEEK_CUR), "seek in");
}

void FileStream::Seek(int64_t position) {
    Checked(lseek(m_Descriptor, position, SEEK_SET), "seek in");
}

int64_t FileStream::Length() const {
    struct stat status {};
    Checked(fstat(m_Descriptor, &status), "measure");
    return status.st_size;
}

void FileStream::SetLength(int64_t length) {
    Checked(ftruncate(m_Descriptor, length), "resize");
}

void FileStream::Sync() {
    Checked(fdatasync(m_Descriptor), "write");
}

int64_t FileStream::Checked(int64_t result, const char* action) const {
    if (result < 0) ThrowSystemError(action, m_Path.native());
    return result;
}

// `m_Draft` is made from `m_Target`, so the target has to stay declared first.
FileReplacement::FileReplacement(fs::path target) : m_Target(std::move(target)), m_Draft(OpenDraftBeside(m_Target)) {}

FileReplacement::~FileReplacement() {
    // After a commit the draft's name is gone, and there is nothing to delete.
    if (!m_Committed) unlink(m_Draft.Path().c_str());
}

void FileReplacement::Commit() {
    // Has to come before the rename, or a crash could leave the new name on content that never
    // reached the disk. If either step throws, the destructor deletes the draft.
    m_Draft.Sync();
    if (rename(m_Draft.Path().c_str(), m_Target.c_str()) != 0) ThrowSystemError("replace", m_Target.native());
    m_Committed = true;
}

}  // namespace noxa
