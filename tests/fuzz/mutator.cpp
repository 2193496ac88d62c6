/*
 * Turns well-formed seeds into damaged inputs that can be made again. `Mutate` starts one `Random`
 * from the pass seed, the reader's name and the index, copies a seed, and passes the copy and that
 * `Random` through one small change after another. Each change draws its positions and values from
 * the same stream, so the number and order of draws are part of the result: a draw added, dropped
 * or moved gives other inputs for the same index, and a noted fault is no longer made again by its
 * old command.
 */
#include "fuzz/mutator.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace noxa::fuzz {
namespace {

/// SplitMix64: small, fast, and the same everywhere.
class Random {
public:
    explicit Random(uint64_t seed) : m_State(seed) {}

    uint64_t Next() {
        uint64_t z = (m_State += 0x9E3779B97F4A7C15);
        z = (z ^ z >> 30) * 0xBF58476D1CE4E5B9;
        z = (z ^ z >> 27) * 0x94D049BB133111EB;
        return z ^ z >> 31;
    }
    /// In [0, bound); 0 for a bound of 0.
    size_t Below(size_t bound) { return bound == 0 ? 0 : Next() % bound; }
    bool OneIn(size_t n) { return Below(n) == 0; }

private:
    uint64_t m_State;
};

// FNV-1a over the bytes. The cast keeps a character above 0x7F from being sign-extended into the
// upper bits where `char` is signed.
uint64_t HashOf(std::string_view text) {
    uint64_t hash = 0xCBF29CE484222325;
    for (const char c : text) hash = (hash ^ static_cast<uint8_t>(c)) * 0x100000001B3;
    return hash;
}

constexpr std::array<uint8_t, 10> kEdgeBytes{0x00, 0x01, 0x7F, 0x80, 0xFF, 0xFE, '"', '<', '\\', '\n'};
constexpr std::array<uint64_t, 9> kEdgeLengths{0, 1, 0x7F, 0xFF, 0xFFFF, 0x10000, 0x7FFFFFFF, 0x80000000, 0xFFFFFFFF};

void FlipBit(Bytes& data, Random& random) {
    if (!data.empty()) data[random.Below(data.size())] ^= static_cast<uint8_t>(1u << random.Below(8));
}

void SetByte(Bytes& data, Random& random) {
    if (data.empty()) return;
    const uint8_t value = random.OneIn(2) ? kEdgeBytes[random.Below(kEdgeBytes.size())] : random.Next() & 0xFF;
    data[random.Below(data.size())] = value;
}

// Keeps a prefix at least one byte shorter than the data. Empty data stays empty, as `Below` gives
// 0 for a bound of 0.
void Cut(Bytes& data, Random& random) {
    data.resize(random.Below(data.size()));
}

// Joins a prefix of the data to the tail of a seed, which may be the one that the data came from.
// Keeping 4 bytes and taking a 20-byte seed from 15 on gives 9 bytes.
void Splice(Bytes& data, std::span<const Bytes> seeds, Random& random) {
    const Bytes& other = seeds[random.Below(seeds.size())];
    const size_t keep = random.Below(data.size() + 1);
    const size_t from = random.Below(other.size() + 1);
    data.resize(keep);
    data.insert(data.end(), other.begin() + static_cast<ptrdiff_t>(from), other.end());
}

/// Writes a large or edge value of 1, 2, 4 or 8 bytes, in either order, where a length could be stored.
void InflateLength(Bytes& data, Random& random) {
    const size_t width = size_t{1} << random.Below(4);
    if (data.size() < width) return;
    uint64_t value = kEdgeLengths[random.Below(kEdgeLengths.size())];
    if (random.OneIn(3)) value = data.size() * (2 + random.Below(1000));
    // Overrides both choices above with one of the 16 highest values. A width of 4 stores only the
    // low half, 0xFFFFFFF0 to 0xFFFFFFFF.
    if (random.OneIn(4)) value = ~uint64_t{0} - random.Below(16);
    const size_t at = random.Below(data.size() - width + 1);
    const bool bigEndian = random.OneIn(2);
    for (size_t i = 0; i < width; ++i) {
        // For a width of 4, the first byte takes shift 24 in big-endian order and shift 0 in
        // little-endian order.
        const size_t shift = 8 * (bigEndian ? width - 1 - i : i);
        data[at + i] = static_cast<uint8_t>(value >> shift);
    }
}

/// A long run of continuation bytes, as an inflated variable-length number.
void InflateVarInt(Bytes& data, Random& random) {
    const size_t at = random.Below(data.size() + 1);
    Bytes run(1 + random.Below(12), static_cast<uint8_t>(0x80 | random.Below(0x80)));
    run.push_back(static_cast<uint8_t>(random.Below(0x80)));
    data.insert(data.begin() + static_cast<ptrdiff_t>(at), run.begin(), run.end());
}

void RepeatBlock(Bytes& data, Random& random) {
    if (data.empty()) return;
    const size_t start = random.Below(data.size());
    const size_t length = 1 + random.Below(std::min<size_t>(64, data.size() - start));
    const Bytes block(data.begin() + static_cast<ptrdiff_t>(start),
                      data.begin() + static_cast<ptrdiff_t>(start + length));
    const size_t times = 2 + random.Below(random.OneIn(8) ? 512 : 16);
    Bytes repeated;
    for (size_t i = 0; i < times; ++i) repeated.insert(repeated.end(), block.begin(), block.end());
    // The original block stays behind the copies: "abc" with the block "b" and `times` 2 becomes
    // "abbbc".
    data.insert(data.begin() + static_cast<ptrdiff_t>(start), repeated.begin(), repeated.end());
}

void InsertBytes(Bytes& data, Random& random) {
    const size_t at = random.Below(data.size() + 1);
    Bytes inserted(1 + random.Below(16));
    for (uint8_t& byte : inserted)
        byte = random.OneIn(2) ? kEdgeBytes[random.Below(kEdgeBytes.size())] : random.Next() & 0xFF;
    data.insert(data.begin() + static_cast<ptrdiff_t>(at), inserted.begin(), inserted.end());
}

void EraseRange(Bytes& data, Random& random) {
    if (data.empty()) return;
    const size_t start = random.Below(data.size());
    const size_t length = 1 + random.Below(std::min<size_t>(32, data.size() - start));
    data.erase(data.begin() + static_cast<ptrdiff_t>(start), data.begin() + static_cast<ptrdiff_t>(start + length));
}

}  // namespace

Bytes Mutate(std::span<const Bytes> seeds, uint64_t passSeed, std::string_view reader, uint64_t index) {
    Random random(passSeed * 0x2545F4914F6CDD1D ^ HashOf(reader) ^ index * 0x9E3779B97F4A7C15);
    random.Next();
    // There must be at least one seed: for none, `Below` gives 0 and `seeds[0]` lies past the end.
    Bytes data = seeds[random.Below(seeds.size())];
    const size_t changes = 1 + random.Below(random.OneIn(4) ? 8 : 3);
    for (size_t change = 0; change < changes; ++change) {
        // `InflateLength` holds two of the ten equal chances, `EraseRange` gets 9 through the
        // default, and the others have one each.
        switch (random.Below(10)) {
            case 0: FlipBit(data, random); break;
            case 1: SetByte(data, random); break;
            case 2: Cut(data, random); break;
            case 3: Splice(data, seeds, random); break;
            case 4:
            case 5: InflateLength(data, random); break;
            case 6: InflateVarInt(data, random); break;
            case 7: RepeatBlock(data, random); break;
            case 8: InsertBytes(data, random); break;
            default: EraseRange(data, random); break;
        }
        // Trimmed after each change rather than once at the end, so that repeated blocks cannot
        // pile up over several changes.
        if (data.size() > kLongestInput) data.resize(kLongestInput);
    }
    return data;
}

}  // namespace noxa::fuzz
