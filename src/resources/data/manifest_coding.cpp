#include "resources/data/manifest_coding.h"

#include "engine/core/text.h"
#include "resources/base/patcher_util.h"

namespace noxa {
namespace {

constexpr uint8_t kMoreFollows = 0x80;
constexpr uint8_t kGroupBits = 0x7F;

}  // namespace

uint64_t PV_Util::ReadVarUInt64(ByteReader& reader) {
    uint64_t value = 0;
    uint8_t byte = 0;
    do {
        byte = reader.Read<uint8_t>();
        value = value << 7 | (byte & kGroupBits);
    } while (byte & kMoreFollows);
    return value;
}

std::string PV_Util::ReadASCII(ByteReader& reader) {
    const ByteSpan bytes = reader.ReadBytes(ReadVarUInt32(reader));
    return GP_Util::ToString(bytes, 0, bytes.size());
}

void PV_Util::WriteVarUInt64(ByteWriter& writer, uint64_t value) {
    for (int shift = 63; shift > 0; shift -= 7) {
        if (value >> shift) writer.Write(static_cast<uint8_t>(value >> shift | kMoreFollows));
    }
    writer.Write(static_cast<uint8_t>(value & kGroupBits));
}

void PV_Util::WriteASCII(ByteWriter& writer, std::string_view value) {
    const std::u32string characters = text::Decode(value);
    WriteVarUInt64(writer, characters.size());
    for (const char32_t character : characters) writer.Write(static_cast<uint8_t>(character));
}

}  // namespace noxa
