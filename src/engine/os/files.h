#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "engine/core/bytes.h"
#include "engine/core/time.h"

namespace noxa {

/// These two never throw.
bool FileExists(const std::filesystem::path& path);
bool FolderExists(const std::filesystem::path& path);

/// The rest throw `Error` with the path and the system's reason.
Bytes ReadFile(const std::filesystem::path& path);
/// UTF-8, without a byte-order mark.
std::string ReadTextFile(const std::filesystem::path& path);

/// Replaces a file so that a crash at any instant leaves either the old content or the new. Makes missing folders.
void WriteFileAtomically(const std::filesystem::path& path, ByteSpan bytes);
inline void WriteFileAtomically(const std::filesystem::path& path, std::string_view text) {
    WriteFileAtomically(path, AsBytes(text));
}
/// The same for a copy, in constant memory.
void CopyFileAtomically(const std::filesystem::path& source, const std::filesystem::path& target);
/// Makes the file if it is missing.
void AppendToFile(const std::filesystem::path& path, std::string_view text);

/// Makes the folders that a file is to lie in.
void MakeParentFolders(const std::filesystem::path& file);

DateTime LastWriteTime(const std::filesystem::path& path);
/// Of a file or a folder: whether its owner may not write to it.
bool IsReadOnly(const std::filesystem::path& path);
void SetReadOnly(const std::filesystem::path& path, bool readOnly);

}  // namespace noxa
