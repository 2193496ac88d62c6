/*
 * Enciphers and deciphers message bodies in place, as one block of 32-bit words in which each word
 * changes by a mix of its neighbours, the key and a running sum. XXTEA_En pads the body to whole
 * units of 8 bytes first; XXTEA_De undoes the steps in exactly the reverse order and then reads
 * the pad count.
 */
#include "framework/network/frame_cipher.h"

#include "engine/core/error.h"
#include "engine/core/pool.h"

namespace noxa::frame_cipher {
namespace {

static_assert(std::endian::native == std::endian::little, "Keys and blocks are copied as little-endian words");

using Key = std::array<uint32_t, 4>;

constexpr uint32_t kDelta = 0x9E3779B9;
constexpr int kCycles = 6;
constexpr int kBlockUnit = 8;

Key ReadKey(ByteSpan bytes) {
    if (bytes.size() < kKeyLength) throw Error("A key has 16 bytes");
    Key key;
    std::memcpy(key.data(), bytes.data(), kKeyLength);
    return key;
}

/// What word `p` changes by; it depends on its two neighbours.
uint32_t Mix(std::span<const uint32_t> words, size_t p, uint32_t sum, const Key& key) {
    const uint32_t y = words[p + 1 == words.size() ? 0 : p + 1];
    const uint32_t z = words[p == 0 ? words.size() - 1 : p - 1];
    // The sign bit fills the gap: 0x80000000 shifted by 5 gives 0xFC000000, where an unsigned
    // shift would give 0x04000000 and another cipher.
    const auto down = [](uint32_t word, int bits) { return static_cast<uint32_t>(static_cast<int32_t>(word) >> bits); };
    return ((down(z, 5) ^ y << 2) + (down(y, 3) ^ z << 4)) ^ ((sum ^ y) + (key[(p ^ sum >> 2) & 3] ^ z));
}

template <class Change>
void ChangeWords(std::span<uint8_t> block, Change change) {
    // Works on a copy, since a block behind an offset need not be aligned for words. The size must
    // be a multiple of 4; both callers pass multiples of 8.
    ScratchList<uint32_t> words;
    words.resize(block.size() / 4);
    std::memcpy(words.data(), block.data(), block.size());
    change(std::span(words));
    std::memcpy(block.data(), words.data(), block.size());
}

}  // namespace

int XXTEA_En(ByteBuffer& buffer, ByteSpan keyBytes, int offset) {
    const Key key = ReadKey(keyBytes);
    const int length = buffer.GetContentLength() - offset;
    if (length < 0) throw Error("The message is shorter than its header");
    // 13 bytes get 3 more, 00 00 03, while 16 get a full 8, so that the last byte is a count in
    // every case.
    const int padCount = kBlockUnit - length % kBlockUnit;
    for (int i = 1; i <= padCount; ++i) buffer.Write<uint8_t>(i == padCount ? padCount : 0);

    // The view is taken after the padding, whose writes may move the storage.
    ChangeWords(buffer.GetStream().First(buffer.GetPosition()).subspan(offset), [&](std::span<uint32_t> words) {
        for (uint32_t cycle = 1; cycle <= kCycles; ++cycle) {
            for (size_t p = 0; p < words.size(); ++p) words[p] += Mix(words, p, cycle * kDelta, key);
        }
    });
    return length + padCount;
}

int XXTEA_De(std::span<uint8_t> block, ByteSpan keyBytes) {
    const Key key = ReadKey(keyBytes);
    if (block.empty() || block.size() % kBlockUnit != 0) return -1;
    ChangeWords(block, [&](std::span<uint32_t> words) {
        for (uint32_t cycle = kCycles; cycle > 0; --cycle) {
            // Last word first, so that each neighbour has the value it had when this word was
            // enciphered.
            for (size_t p = words.size(); p-- > 0;) words[p] -= Mix(words, p, cycle * kDelta, key);
        }
    });
    const int padCount = block.back();
    // For 16 bytes ending in 3 the result is 13. On -1 from here the block has already been
    // changed.
    return padCount == 0 || padCount > kBlockUnit ? -1 : static_cast<int>(block.size()) - padCount;
}

}  // namespace noxa::frame_cipher
