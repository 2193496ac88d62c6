#include "resources/base/patcher_util.h"

#include <istream>

#include "engine/core/hash.h"
#include "engine/core/scope_exit.h"
#include "engine/core/text.h"
#include "engine/os/file_stream.h"
#include "engine/os/files.h"

namespace noxa {
namespace {

void ForEachBlock(std::istream& stream, const std::function<void(ByteSpan)>& take) {
    std::array<char, 1 << 16> block;
    while (stream.read(block.data(), block.size()) || stream.gcount() > 0) {
        take(AsBytes({block.data(), static_cast<size_t>(stream.gcount())}));
    }
    if (stream.bad()) throw Error("The stream could not be read");
    stream.clear();
}

ByteSpan Range(ByteSpan bytes, size_t start, size_t length) {
    ByteReader reader(bytes);
    reader.Skip(start);
    return reader.ReadBytes(length);
}

template <class T>
T NumberAt(ByteSpan bytes, size_t start) {
    return ByteReader(Range(bytes, start, sizeof(T))).Read<T>();
}

template <class T>
Bytes BytesOf(T number) {
    ByteWriter writer;
    writer.Write(number);
    return writer.Take();
}

template <class Other>
int FirstDifference(ByteSpan bytes, const Other& other) {
    const auto at = std::ranges::mismatch(bytes, other).in1;
    return at == bytes.end() ? 0 : static_cast<int>(at - bytes.begin()) + 1;
}

uint8_t HexDigit(uint8_t digit) {
    if (digit >= '0' && digit <= '9') return digit - '0';
    if (digit >= 'a' && digit <= 'f') return digit - 'a' + 10;
    throw Error("A hash text holds only the digits 0-9 and a-f");
}

}  // namespace

uint32_t GP_Util::CRC32(const std::string& filePath) {
    uint32_t crc = 0;
    FileStream(filePath, FileStream::Mode::Read).ReadBlocks([&](ByteSpan block) { crc = Crc32(block, crc); });
    return crc;
}

uint32_t GP_Util::CRC32(std::istream& stream) {
    uint32_t crc = 0;
    ForEachBlock(stream, [&](ByteSpan block) { crc = Crc32(block, crc); });
    return crc;
}

uint32_t GP_Util::CRC32(ByteSpan bytes) { return Crc32(bytes); }

std::string GP_Util::GetFileMD5(const std::string& filePath) {
    try {
        Md5 md5;
        FileStream(filePath, FileStream::Mode::Read).ReadBlocks([&](ByteSpan block) { md5.Add(block); });
        return ToHex(md5.Finish());
    } catch (const std::exception& error) {
        throw Error(std::string("GetFileMD5() fail,error:") + error.what());
    }
}

std::string GP_Util::GetStreamMD5(std::istream& stream) {
    const ScopeExit restore([&stream, position = stream.tellg()] { stream.seekg(position); });
    stream.seekg(0);
    Md5 md5;
    ForEachBlock(stream, [&](ByteSpan block) { md5.Add(block); });
    return ToHex(md5.Finish());
}

bool GP_Util::CheckFileMD5(const std::string& filePath, std::string_view expected) {
    return expected.empty() || (FileExists(filePath) && GetFileMD5(filePath) == expected);
}

std::string GP_Util::ToHashcode(ByteSpan bytes, size_t startIndex, size_t length) {
    return ToHex(Range(bytes, startIndex, length));
}

Bytes GP_Util::GetHashCodeBytes(std::string_view text, size_t startIndex, int length) {
    const ByteSpan digits = Range(AsBytes(text), startIndex, length == -1 ? text.size() : static_cast<size_t>(length));
    if (digits.size() % 2 != 0) throw Error("A hash text has an even number of digits");
    Bytes bytes;
    for (size_t i = 0; i < digits.size(); i += 2) bytes.push_back(HexDigit(digits[i]) << 4 | HexDigit(digits[i + 1]));
    return bytes;
}

Bytes GP_Util::GetBytes(int64_t number) { return BytesOf(number); }
Bytes GP_Util::GetBytes(int32_t number) { return BytesOf(number); }

std::optional<Bytes> GP_Util::GetBytes(std::string_view text) {
    const std::u32string characters = text::Decode(text);
    if (std::ranges::any_of(characters, [](char32_t character) { return character > 255; })) return std::nullopt;
    return Bytes(characters.begin(), characters.end());
}

int32_t GP_Util::ToInt(ByteSpan bytes, size_t startIndex) { return NumberAt<int32_t>(bytes, startIndex); }
uint16_t GP_Util::ToUInt16(ByteSpan bytes, size_t startIndex) { return NumberAt<uint16_t>(bytes, startIndex); }
uint8_t GP_Util::ToUInt8(ByteSpan bytes, size_t startIndex) { return NumberAt<uint8_t>(bytes, startIndex); }

std::string GP_Util::ToString(ByteSpan bytes, size_t startIndex, size_t length) {
    std::string result;
    for (const uint8_t code : Range(bytes, startIndex, length)) text::Append(result, code);
    return result;
}

int GP_Util::Compare(ByteSpan a, size_t startA, ByteSpan b, size_t startB, size_t length) {
    return FirstDifference(Range(a, startA, length), Range(b, startB, length));
}

int GP_Util::Compare(ByteSpan bytes, size_t startBytes, std::string_view text, size_t startText, size_t length) {
    const std::u32string characters = text::Decode(text::Substring(text, startText, length));
    if (characters.size() < length) throw Error("The range lies outside the text");
    return FirstDifference(Range(bytes, startBytes, length), characters);
}

}  // namespace noxa
