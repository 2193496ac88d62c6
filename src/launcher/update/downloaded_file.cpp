/*
 * Checks a downloaded file against its listing and moves its content into the data folder by way
 * of a draft. Verify may already decode a compressed file into the draft; a flag remembers this,
 * and Install then goes straight to the rename. The flag is reset by each check and used up by the
 * install. The cached download itself is read but left in place.
 */
#include "launcher/update/downloaded_file.h"

#include "engine/core/hash.h"
#include "engine/os/file_stream.h"
#include "engine/os/files.h"
#include "launcher/update/stream_decoder.h"
#include "resources/base/patcher_log.h"
#include "resources/base/patcher_util.h"
#include "resources/data/manifest.h"

namespace noxa {
namespace {

constexpr size_t kCopyBufferSize = 2048;
constexpr const char* kDraftFolder = ".drafts";

/// Tells a draft that cannot be written from a container that cannot be read.
struct DraftError : Error {
    using Error::Error;
};

}  // namespace

DownloadedFile::DownloadedFile(std::shared_ptr<GP_FileListItem> item)
    : m_Item(std::move(item)), m_CachePath(GP_Util::GetDownloadCachePath(m_Item.get())) {}

std::string DownloadedFile::DraftPath(std::string_view ralePath) {
    std::string path = GP_Util::CombinePath(GP_Util::PersistentCachePath(), kDraftFolder, ralePath);
    MakeParentFolders(path);
    return path;
}

std::string DownloadedFile::ServerPath() const { return GP_Util::CombinePath(m_Item->V, m_Item->R); }

std::string DownloadedFile::AppliedPath() const {
    return GP_Util::CombinePath(GP_Util::PersistentDataPath(), m_Item->R);
}

bool DownloadedFile::Verify() {
    // The order matters: MatchesListing sets m_IsDecoded, by which IsReadable picks the file to
    // parse.
    return MatchesListing() && MatchesSignedHash() && IsReadable();
}

bool DownloadedFile::MatchesListing() {
    m_IsDecoded = false;
    if (GP_Util::FileLength(m_CachePath) != m_Item->L) return false;
    // A match here leaves a compressed file undecoded, so Install has to decode it. Otherwise the
    // listed CRC may be that of the content, which takes decoding to find out.
    if (GP_Util::CRC32(m_CachePath) == m_Item->C) return true;
    if (!m_Item->Compressed()) return false;
    try {
        m_IsDecoded = DecodeToDraft() == m_Item->C;
    } catch (const DraftError&) {
        throw;
    } catch (const Error&) {
        // A container that cannot be decoded has no content to compare.
    }
    return m_IsDecoded;
}

bool DownloadedFile::MatchesSignedHash() const {
    if (m_Item->Sha256.empty()) {
        GP_Debug::LogError("{0} is not in the version's signed hash list, so it is refused", ServerPath());
        return false;
    }
    // The hash covers the file as downloaded, for a compressed one the container and not its
    // content. The texts are compared exactly, so the list must use the letter case of ToHex.
    if (ToHex(Sha256::OfFile(m_CachePath)) == m_Item->Sha256) return true;
    GP_Debug::LogError("{0} does not have the SHA-256 of the signed hash list", ServerPath());
    return false;
}

bool DownloadedFile::IsReadable() const {
    // The loader reads the manifest at every start, before the server can be asked for a better one.
    if (m_Item->R != GP_Util::CombinePath(PatchNames::GameFolderName, PatchNames::ManifestName)) return true;
    const std::string content = m_IsDecoded ? DraftPath(m_Item->R) : m_CachePath;
    try {
        // The parsed manifest is thrown away; what counts is whether loading throws.
        GP_Manifest().LoadFromBytes(ReadFile(content));
        return true;
    } catch (const Error& error) {
        GP_Debug::LogError("{0} matches its listing but cannot be read: {1}", ServerPath(), error.what());
        return false;
    }
}

void DownloadedFile::Install() {
    const std::string draft = DraftPath(m_Item->R);
    if (!m_Item->Compressed()) {
        CopyFileWithBuffer(m_CachePath, draft, kCopyBufferSize);
    } else if (!std::exchange(m_IsDecoded, false)) {
        DecodeToDraft();
    }
    const std::string applied = AppliedPath();
    MakeParentFolders(applied);
    // Replaces the old file in one step, which needs the cache and the data folder on the same
    // file system. Rename makes no folders, hence the line above.
    std::filesystem::rename(draft, applied);
}

uint32_t DownloadedFile::DecodeToDraft() {
    FileStream draft(DraftPath(m_Item->R), FileStream::Mode::Create);
    uint32_t crc = 0;
    DecodeContainer(m_CachePath, 0, [&](ByteSpan block) {
        // Each block continues the CRC of those before it, so the result is that of the whole
        // content, however it is divided.
        crc = Crc32(block, crc);
        try {
            draft.Write(block);
        } catch (const Error& error) {
            throw DraftError(error.what());
        }
    });
    return crc;
}

void CopyFileWithBuffer(const std::string& source, const std::string& target, size_t bufferSize) {
    FileStream in(source, FileStream::Mode::Read);
    FileStream out(target, FileStream::Mode::Create);
    Bytes buffer(bufferSize);
    while (const size_t count = in.Read(buffer)) out.Write(ByteSpan(buffer).first(count));
}

}  // namespace noxa
