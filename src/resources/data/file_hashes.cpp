/*
 * Reads, fetches and writes the signed list that maps a file's path to its SHA-256. Parse is the
 * common way in: Download gives it fetched content, LoadBeside gives it a list from disk, and both
 * then add the signature. SaveBeside writes back the very bytes that were parsed, while Text
 * builds a list from the map, entries made with Add included.
 */
#include "resources/data/file_hashes.h"

#include <algorithm>

#include "engine/core/error.h"
#include "engine/core/format.h"
#include "engine/core/log.h"
#include "engine/os/files.h"
#include "engine/os/paths.h"
#include "resources/data/update_signature.h"

namespace noxa {
namespace {

constexpr size_t kDigitCount = 64;
constexpr std::string_view kSeparator = "  ";

bool IsDigest(std::string_view digits) {
    return digits.size() == kDigitCount &&
           std::ranges::all_of(digits, [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
}

std::string Beside(const std::string& listPath) {
    return JoinPath(std::filesystem::path(listPath).parent_path().string(), FileHashes::FileName);
}

}  // namespace

FileHashes FileHashes::Parse(ByteSpan text) {
    FileHashes hashes;
    std::string_view rest = AsText(text);
    for (size_t number = 1; !rest.empty(); ++number) {
        const size_t end = rest.find('\n');
        // The last line needs its line feed too, so a list cut off inside a line is refused. An
        // empty text gives an empty list.
        if (end == std::string_view::npos) throw Error(Format("Line {0} of a hash list does not end", number));
        const std::string_view line = rest.substr(0, end);
        rest.remove_prefix(end + 1);
        const std::string_view digits = line.substr(0, std::min(line.size(), kDigitCount));
        // The path starts at offset 64 + 2 = 66, so a line of 66 characters has none and one of 67
        // has a path of one character.
        const std::string_view path =
            line.size() > kDigitCount + kSeparator.size() ? line.substr(kDigitCount + kSeparator.size()) : "";
        // IsDigest must come first: it fails for a line under 64 characters, where substr would
        // throw std::out_of_range instead of this error.
        if (!IsDigest(digits) || line.substr(kDigitCount, kSeparator.size()) != kSeparator || path.empty()) {
            throw Error(Format("Line {0} of a hash list is not a SHA-256, two spaces and a path", number));
        }
        if (!hashes.m_Digests.emplace(path, digits).second) {
            throw Error(Format("A hash list names {0} twice", path));
        }
    }
    // Kept byte for byte, because the signature covers these bytes and not what Text would write.
    hashes.m_Signed.assign(text.begin(), text.end());
    return hashes;
}

Task<FileHashes> FileHashes::Download(std::string listUrl) {
    // "v1/filelist.json" becomes "v1/filelist.sha256". Without a slash, npos + 1 wraps to 0 and
    // just the file name is left.
    const std::string url = listUrl.substr(0, listUrl.find_last_of('/') + 1) + FileName;
    UpdateSignature::Signed fetched = co_await UpdateSignature::FetchSigned(url);
    FileHashes hashes = Parse(fetched.content);
    hashes.m_Signature = std::move(fetched.signature);
    co_return hashes;
}

std::optional<FileHashes> FileHashes::LoadBeside(const std::string& listPath) {
    const std::string path = Beside(listPath);
    if (!FileExists(path)) return std::nullopt;
    try {
        FileHashes hashes = Parse(UpdateSignature::ReadSigned(path));
        hashes.m_Signature = ReadFile(path + UpdateSignature::Extension);
        return hashes;
    } catch (const Error& error) {
        Log::Error("The hash list {0} cannot be used, so its files cannot be fetched: {1}", path, error.what());
        return std::nullopt;
    }
}

void FileHashes::Add(std::string path, const Sha256::Digest& digest) {
    // Replaces an earlier digest of the same path, where Parse refuses a second one.
    m_Digests[std::move(path)] = ToHex(digest);
}

std::string FileHashes::Find(std::string_view path) const {
    const auto found = m_Digests.find(path);
    return found == m_Digests.end() ? std::string() : found->second;
}

Bytes FileHashes::Text() const {
    std::string text;
    for (const auto& [path, digest] : m_Digests) text += Format("{0}{1}{2}\n", digest, kSeparator, path);
    return ToBytes(text);
}

void FileHashes::SaveBeside(const std::string& listPath) const {
    if (m_Signature.empty()) return;
    const std::string path = Beside(listPath);
    // The signature first: a list without its own is refused, one with an old signature too.
    WriteFileAtomically(path + UpdateSignature::Extension, m_Signature);
    WriteFileAtomically(path, m_Signed);
}

}  // namespace noxa
