#pragma once

#include <span>

#include "framework/network/byte_buffer.h"

/// The cipher of message bodies: XXTEA with six cycles for every length, and with arithmetic right shifts. The
/// server speaks exactly this. A key is its first 16 bytes; a shorter one throws `Error`.
namespace noxa::frame_cipher {

inline constexpr size_t kKeyLength = 16;

/// Pads the content behind `offset` with 1 to 8 bytes, the last of which is their count, and enciphers it in place.
/// Returns the padded length, and leaves the position behind it.
int XXTEA_En(ByteBuffer& buffer, ByteSpan key, int offset);

/// Deciphers in place, and returns the length without the padding; -1 for a bad length or a bad pad count.
int XXTEA_De(std::span<uint8_t> block, ByteSpan key);

}  // namespace noxa::frame_cipher
