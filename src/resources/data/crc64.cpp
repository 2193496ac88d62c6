#include "resources/data/crc64.h"

#include <array>

#include "engine/core/error.h"
#include "engine/core/text.h"

namespace noxa {
namespace {

constexpr auto kTable = [] {
    constexpr uint64_t kPolynomial = 0x42F0E1EBA9EA3693;
    std::array<uint64_t, 256> table{};
    for (uint64_t byte = 0; byte < table.size(); ++byte) {
        uint64_t crc = byte << 56;
        for (int bit = 0; bit < 8; ++bit) crc = (crc << 1) ^ (crc >> 63 ? kPolynomial : 0);
        table[byte] = crc;
    }
    return table;
}();

}  // namespace

void CRC64::Update(std::string_view text) {
    const std::string lowered = text::ToLower(text);
    for (size_t offset = 0; offset < lowered.size();) {
        const char32_t character = text::Next(lowered, offset);
        Update(static_cast<uint8_t>(character < 0x80 ? character : U'?'));
    }
}

void CRC64::Update(ByteSpan bytes) {
    for (const uint8_t byte : bytes) Update(byte);
}

void CRC64::Update(ByteSpan bytes, size_t offset, size_t end) {
    if (offset >= end) return;
    if (end > bytes.size()) throw Error("The range lies outside the bytes");
    Update(bytes.subspan(offset, end - offset));
}

void CRC64::Update(uint8_t byte) { m_Value = kTable[byte ^ (m_Value >> 56)] ^ (m_Value << 8); }

}  // namespace noxa
