#pragma once

#include <memory>
#include <string>

#include "resources/data/file_list.h"

namespace noxa {

/// A file of the server's list on its way from the download cache into the data folder.
///
/// Whatever is made of the download is made in a draft inside the cache and then renamed, so the data folder never
/// holds half a file, and what a killed process leaves behind goes when the cache is next cleared. Any thread may use
/// it, one at a time.
class DownloadedFile {
public:
    explicit DownloadedFile(std::shared_ptr<GP_FileListItem> item);

    /// A place in the download cache for the new content of a file of the data folder; its folder is made.
    static std::string DraftPath(std::string_view ralePath);

    const std::shared_ptr<GP_FileListItem>& Item() const { return m_Item; }
    /// Its path on a mirror.
    std::string ServerPath() const;
    /// Where the download goes; empty for an item without a path.
    const std::string& CachePath() const { return m_CachePath; }
    std::string AppliedPath() const;

    /// Whether the download is there with the listed length, the SHA-256 of the version's signed hash list and the
    /// listed CRC, which for a compressed file may be that of either form, and, for a file that the loader reads at
    /// every start, whether it can be read. Throws only for the device's own failures.
    bool Verify();

    /// Puts the content in its place in the data folder, decoded if it is compressed.
    void Install();

private:
    bool MatchesListing();
    /// A CRC can be forged to order; the signed hash cannot.
    bool MatchesSignedHash() const;
    /// A bundle manifest that cannot be parsed would stop every later start before it reaches the server.
    bool IsReadable() const;
    /// Returns the CRC of the content.
    uint32_t DecodeToDraft();

    std::shared_ptr<GP_FileListItem> m_Item;
    std::string m_CachePath;
    bool m_IsDecoded = false;  // The check has left the content in the draft, so it need not be decoded again.
};

/// Copies in blocks of `bufferSize` bytes over whatever the target held.
void CopyFileWithBuffer(const std::string& source, const std::string& target, size_t bufferSize);

}  // namespace noxa
