/*
 * Hashes, LZMA compression and zip archives, for scripts and game code alike. The path hashes
 * first bring a path to one plain form and then use the CRC of its text. The functions that turn
 * data into a file do their work in memory and write the result atomically, while unpacking from
 * file to file goes through a draft. Both ways of unpacking set the script decode limit before
 * they start.
 */
#include <filesystem>

#include "engine/core/hash.h"
#include "engine/core/text.h"
#include "engine/os/files.h"
#include "framework/util/util.h"
#include "resources/base/patcher_util.h"
#include "resources/coders/coder.h"

namespace noxa {
namespace {

constexpr int kDefaultDeflateLevel = 6;

/// The form for scripts, which may pass nil in the place of a progress sink.
template <auto code>
constexpr auto kWithSink = []<class Result, class... Args>(Result (*)(Args...)) {
    // The outer lambda is called at once with `code`, just to deduce Result and Args. The unary
    // plus turns the inner lambda, which captures nothing, into a plain function pointer.
    return +[](Args... args, const Value& /*progressCallback*/) { return code(args...); };
}(code);

}  // namespace

void Util::DescribeCoding(TypeBuilder<Util>& type) {
    // CRC32 is wrapped in two lambdas because the bare name would be ambiguous between its
    // overloads.
    type.Static("md5", &md5, Scripted)
        .Static("md5file", &md5file, Scripted)
        .Static(
            "CRC32", [](std::string_view text) { return CRC32(text); }, Scripted)
        .Static(
            "CRC32", [](ByteSpan bytes) { return CRC32(bytes); }, Scripted)
        .Static("RelativePathToHash", &RelativePathToHash, Scripted)
        .Static("FullPathToHash", &FullPathToHash, Scripted)
        .Static("LzmaCompressData", kWithSink<&LzmaCompressData>, Scripted)
        .Static("LzmaCompressDataToFile", kWithSink<&LzmaCompressDataToFile>, Scripted)
        .Static("LzmaCompressFileToFile", kWithSink<&LzmaCompressFileToFile>, Scripted)
        .Static("LzmaDecompressData", kWithSink<&LzmaDecompressData>, Scripted)
        .Static("LzmaDecompressDataToFile", kWithSink<&LzmaDecompressDataToFile>, Scripted)
        .Static("LzmaDecompressFileToFile", kWithSink<&LzmaDecompressFileToFile>, Scripted)
        .Static("ZipFile", &ZipFile, Scripted);
}

std::string Util::md5(std::string_view text) {
    return ToHex(Md5::Of(AsBytes(text)));
}

std::string Util::md5file(const std::string& file) {
    try {
        return GP_Util::GetFileMD5(file);
    } catch (const std::exception& error) {
        // Whatever standard exception arises reaches the caller as an Error with this prefix; only
        // its message is kept.
        throw Error(StringConcat("md5file() fail, error:", error.what()));
    }
}

uint64_t Util::CRC32(std::string_view text) {
    // The choice is made for the text as a whole. "é" alone is hashed as the single byte E9, but
    // one wider character in the text makes it count as C3 A9.
    const auto narrow = GP_Util::GetBytes(text);
    return Crc32(narrow ? ByteSpan(*narrow) : AsBytes(text));
}

uint64_t Util::CRC32(ByteSpan bytes) {
    return Crc32(bytes);
}

uint64_t Util::RelativePathToHash(std::string_view path) {
    std::string plain = text::Replace(path, "\\", "/");
    // If nothing but slashes and spaces is left, the search gives npos, which wraps to 0 here, and
    // the whole text is erased. Otherwise " /UI\Main.PNG/ " ends up as "ui/main.png". Doubled
    // slashes inside the path stay.
    plain.erase(plain.find_last_not_of(" /") + 1);
    plain.erase(0, plain.find_first_not_of(" /"));
    return CRC32(text::ToLower(plain));
}

uint64_t Util::FullPathToHash(std::string_view path, std::string_view root) {
    // The root is cut out before case and slashes are evened out, so it must be spelled just as in
    // the path. "C:/game/Res/a.png" with the root "C:/game" hashes like "res/a.png".
    return root.empty() ? RelativePathToHash(path) : RelativePathToHash(text::Replace(path, root, ""));
}

Bytes Util::LzmaCompressData(ByteSpan rawBuffer) {
    Bytes container;
    // The third argument picks the form that compresses.
    GP_LZMACoder().Encode(rawBuffer, container, {});
    return container;
}

void Util::LzmaCompressDataToFile(ByteSpan rawBuffer, const std::string& filePath) {
    WriteFileAtomically(filePath, LzmaCompressData(rawBuffer));
}

void Util::LzmaCompressFileToFile(const std::string& inFile, const std::string& outFile) {
    GP_Coder::Encode(GP_CodeType::LZMAZip, inFile, outFile);
}

Bytes Util::LzmaDecompressData(ByteSpan buffer) {
    GP_LZMACoder coder;
    coder.DecodeLimit = GP_Coder::ScriptDecodeLimit();
    Bytes data;
    coder.Encode(buffer, data);  // This form decodes.
    return data;
}

void Util::LzmaDecompressDataToFile(ByteSpan buffer, const std::string& outFile) {
    // Decoding finishes before the file is touched, so a bad container leaves the old file in
    // place.
    WriteFileAtomically(outFile, LzmaDecompressData(buffer));
}

void Util::LzmaDecompressFileToFile(const std::string& inFile, const std::string& outFile) {
    GP_LZMACoder coder;
    coder.DecodeLimit = GP_Coder::ScriptDecodeLimit();
    // Through a file beside the target, so that a container that fails, or is too large, leaves the target as it was.
    const std::string draft = outFile + ".temp";
    try {
        GP_Coder::Decode(coder, inFile, draft);
    } catch (...) {
        // This form of remove reports through the code instead of throwing, so the caller gets the
        // decoder's own exception even if there was no draft to delete.
        std::error_code ignored;
        std::filesystem::remove(draft, ignored);
        throw;
    }
    std::filesystem::rename(draft, outFile);
}

void Util::ZipFile(const std::string& zipPath, const std::string& srcPath, const std::string& zipName) {
    GP_ZipCoder coder;
    coder.CompressLevel = kDefaultDeflateLevel;
    Bytes archive;
    // Source and archive are both held in memory whole, so the file's size counts here.
    coder.Encode(ReadFile(srcPath), archive, zipName);
    WriteFileAtomically(zipPath, archive);
}

}  // namespace noxa
