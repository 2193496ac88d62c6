#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/bytes.h"

namespace noxa {

/// The CRC-32 of zip and PNG. Pass the previous result to continue over a further block.
uint32_t Crc32(ByteSpan bytes, uint32_t previous = 0);

/// MD5 over any number of blocks.
class Md5 {
public:
    using Digest = std::array<uint8_t, 16>;

    static Digest Of(ByteSpan bytes);

    Md5();
    void Add(ByteSpan bytes);
    Digest Finish();

private:
    std::unique_ptr<void, void (*)(void*)> m_Context;
};

/// SHA-256 over any number of blocks: the hash that what a publisher signs names a file by.
class Sha256 {
public:
    using Digest = std::array<uint8_t, 32>;

    static Digest Of(ByteSpan bytes);
    /// Reads the file in blocks; throws `Error` if it cannot be read.
    static Digest OfFile(const std::string& path);

    Sha256();
    void Add(ByteSpan bytes);
    Digest Finish();

private:
    std::unique_ptr<void, void (*)(void*)> m_Context;
};

/// Hashes of a text that are the same in every run, so they may be stored.
inline int32_t StableHash32(std::string_view text) {
    return static_cast<int32_t>(Crc32(AsBytes(text)));
}
/// 32 hexadecimal digits.
inline std::string StableHash128(std::string_view text) {
    return ToHex(Md5::Of(AsBytes(text)));
}

}  // namespace noxa
