#pragma once

#include <vector>

#include "engine/os/file_stream.h"

namespace noxa {

/// Changes a large file in place so that an interruption loses nothing: the bytes that are about to be overwritten
/// wait in "<file>.undo" until the new ones are on the disk.
struct UndoFile {
    struct Edit {
        int64_t offset = 0;
        ByteSpan bytes;
    };

    /// Writes a new header, which is small enough to be written whole or not at all, and the edits. After a failure
    /// the file is as it was, or will be after `Recover`.
    static void Apply(FileStream& file, ByteSpan header, const std::vector<Edit>& edits);
    /// Undoes a change that was interrupted, if there was one. Call it before reading the file.
    static void Recover(const std::filesystem::path& path);
};

}  // namespace noxa
