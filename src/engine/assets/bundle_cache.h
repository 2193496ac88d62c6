#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/bytes.h"

namespace noxa {

/// Bundles fetched from a URL with a CRC, kept in the cache folder so that a later fetch of the same bundle with the
/// same CRC reads the kept file instead. A bundle asked for with another CRC is fetched anew, and then replaces the
/// kept one. Without a CRC (0) nothing tells whether a kept file is current, so such bundles are not kept.
/// Main thread only.
class BundleCache {
public:
    /// The folder, inside the client's cache folder.
    static std::string Folder();

    /// The kept file of `url` with `crc`, or none. A kept file of `url` with another CRC is removed.
    static std::optional<std::string> Find(std::string_view url, uint32_t crc);
    /// Keeps a fetched bundle, when its CRC is `crc`. Whether it was kept; a file that cannot be written is logged.
    static bool Keep(std::string_view url, uint32_t crc, ByteSpan file);
    /// Empties the cache. Open bundles hold their content, so they stay usable. Whether it is empty afterwards.
    static bool Clear();
};

}  // namespace noxa
