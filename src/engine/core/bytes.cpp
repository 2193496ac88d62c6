/*
 * Converts bytes to and from hexadecimal, Base64 and binary numbers. All reads of ByteReader pass
 * through ReadBytes, which holds the bounds check and moves the position; ReadNumber and
 * ReadVarUInt build on it. ByteWriter mirrors this by appending through WriteBytes, with the same
 * byte order rule.
 */
#include "engine/core/bytes.h"

#include "engine/core/error.h"
#include "engine/core/format.h"

namespace noxa {
namespace {

constexpr std::string_view kBase64Digits = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

}  // namespace

std::string ToHex(ByteSpan bytes) {
    constexpr std::string_view kDigits = "0123456789abcdef";
    std::string text;
    for (const uint8_t byte : bytes) text.append({kDigits[byte >> 4], kDigits[byte & 15]});
    return text;
}

std::string ToBase64(ByteSpan bytes) {
    std::string text;
    for (size_t i = 0; i < bytes.size(); i += 3) {
        const size_t count = std::min<size_t>(3, bytes.size() - i);
        uint32_t group = 0;
        // Bytes fill the 24-bit group from the top, and absent ones stay zero.
        for (size_t k = 0; k < count; ++k) group |= bytes[i + k] << (16 - 8 * k);
        // A group of n bytes needs n + 1 digits, and '=' fills the rest: the single byte 0x4D
        // gives "TQ==".
        for (size_t k = 0; k < 4; ++k) text += k <= count ? kBase64Digits[group >> (18 - 6 * k) & 63] : '=';
    }
    return text;
}

std::optional<Bytes> FromBase64(std::string_view text) {
    Bytes bytes;
    uint32_t bits = 0;
    size_t digits = 0;
    size_t padding = 0;
    for (const char c : text) {
        if (c == ' ' || c == '\t' || c == '\r' || c == '\n') continue;
        if (c == '=') {
            ++padding;
            continue;
        }
        const size_t digit = kBase64Digits.find(c);
        // Once padding has begun, only more padding or white space may follow.
        if (digit == std::string_view::npos || padding > 0) return std::nullopt;
        bits = bits << 6 | digit;
        // The first digit of four completes no byte, each later one does. For "TQ==", 19 and 16
        // make 1232, and 1232 >> 4 is 0x4D. Older bits above the byte are cut off by the
        // conversion.
        if (const size_t place = digits++ % 4; place > 0) bytes.push_back(bits >> (6 - 2 * place));
    }
    if (padding > 2 || (digits + padding) % 4 != 0) return std::nullopt;
    return bytes;
}

uint64_t ByteReader::ReadVarUInt() {
    uint64_t value = 0;
    // Ten bytes at most, enough for 64 bits. The bytes AC 02 give 44 + (2 << 7) = 300.
    for (int shift = 0; shift < 64; shift += 7) {
        const auto byte = Read<uint8_t>();
        value |= uint64_t{byte & 0x7Fu} << shift;
        if (byte < 0x80) return value;
    }
    throw Error(Format("The number that ends at byte {0} is too long", m_Position));
}

ByteSpan ByteReader::ReadBytes(size_t count) {
    // Compared with what remains instead of adding to the position, so a huge count cannot wrap
    // around. A failed read leaves the position as it was.
    if (count > Remaining()) {
        throw Error(Format("The data ends early: {0} bytes wanted at {1} of {2}", count, m_Position, m_Bytes.size()));
    }
    m_Position += count;
    return m_Bytes.subspan(m_Position - count, count);
}

size_t ByteReader::CheckedCount(int64_t count, size_t leastBytesEach) const {
    // Dividing avoids the overflow that count times size could have: with 10 bytes left and 4 for
    // each element, 2 is the largest count accepted.
    if (count < 0 || static_cast<size_t>(count) > Remaining() / std::max<size_t>(leastBytesEach, 1)) {
        throw Error(Format("The count {0} does not fit the {1} bytes that follow", count, Remaining()));
    }
    return count;
}

void ByteReader::Seek(size_t position) {
    // The position just past the last byte is allowed and means the end.
    if (position > m_Bytes.size()) throw Error(Format("Byte {0} lies outside {1} bytes", position, m_Bytes.size()));
    m_Position = position;
}

void ByteReader::ReadNumber(void* value, size_t size) {
    auto* bytes = static_cast<uint8_t*>(value);
    std::ranges::copy(ReadBytes(size), bytes);
    if (m_Order != std::endian::native) std::reverse(bytes, bytes + size);
}

void ByteWriter::WriteVarUInt(uint64_t value) {
    // The cast keeps the low eight bits, with the top one set to say that more follow. Values
    // below 0x80, zero included, take one byte.
    for (; value >= 0x80; value >>= 7) m_Bytes.push_back(static_cast<uint8_t>(value | 0x80));
    m_Bytes.push_back(static_cast<uint8_t>(value));
}

void ByteWriter::WriteBytes(ByteSpan bytes) {
    m_Bytes.insert(m_Bytes.end(), bytes.begin(), bytes.end());
}

void ByteWriter::WriteNumber(const void* value, size_t size) {
    WriteBytes({static_cast<const uint8_t*>(value), size});
    // Only the bytes just appended are turned round.
    if (m_Order != std::endian::native) std::reverse(m_Bytes.end() - size, m_Bytes.end());
}

}  // namespace noxa
