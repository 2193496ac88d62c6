#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "engine/core/bytes.h"

namespace noxa {

/// These throw `Error` with the path and the system's reason.
Bytes ReadFile(const std::filesystem::path& path);
/// UTF-8, without a byte-order mark.
std::string ReadTextFile(const std::filesystem::path& path);

/// Replaces a file so that a crash at any instant leaves either the old content or the new. Makes missing folders.
void WriteFileAtomically(const std::filesystem::path& path, ByteSpan bytes);
inline void WriteFileAtomically(const std::filesystem::path& path, std::string_view text) {
    WriteFileAtomically(path, AsBytes(text));
}

}  // namespace noxa
