#pragma once

#include <string>

#include "engine/core/bytes.h"

namespace noxa {

/// The building blocks of the manifest's format. A var-int has seven bits a byte with the highest group first, so
/// 300 is 82 2C: not the order of `ByteReader::ReadVarUInt`.
struct PV_Util {
    /// Bits beyond the result's width are lost.
    static uint64_t ReadVarUInt64(ByteReader& reader);
    static uint32_t ReadVarUInt32(ByteReader& reader) { return static_cast<uint32_t>(ReadVarUInt64(reader)); }
    /// A length, then one byte a character.
    static std::string ReadASCII(ByteReader& reader);

    static void WriteVarUInt64(ByteWriter& writer, uint64_t value);
    static void WriteVarUInt32(ByteWriter& writer, uint32_t value) { WriteVarUInt64(writer, value); }
    static void WriteASCII(ByteWriter& writer, std::string_view value);

    /// "assetbundle" and "ab" are other names of "chs".
    static std::string_view RemapVariant(std::string_view name) {
        return name == "assetbundle" || name == "ab" ? "chs" : name;
    }
};

}  // namespace noxa
