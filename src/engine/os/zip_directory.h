#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

#include "engine/core/ordered_map.h"

namespace noxa {

/// Where the entries of a zip file lie, for reading stored ones in place. Archives of 4 GiB or more are refused.
class ZipDirectory {
public:
    struct Entry {
        int64_t headerOffset = 0;  ///< Of its local header.
        int64_t storedLength = 0;
        bool isCompressed = false;
    };

    /// Throws `Error` for a file that is no zip archive.
    explicit ZipDirectory(std::filesystem::path archive);

    /// Null if there is none of that name.
    const Entry* Find(std::string_view name) const;
    /// Where the entry's bytes start in the archive.
    int64_t DataOffset(const Entry& entry) const;

private:
    std::filesystem::path m_Archive;
    TextMap<Entry> m_Entries;
};

}  // namespace noxa
