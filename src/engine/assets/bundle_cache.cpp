/*
 * Keeps fetched bundles as files named by a hash of their URL and by their CRC, so that a lookup
 * needs neither a list nor a read. Storing checks the content against the CRC, and both storing
 * and looking up remove the URL's files with other CRCs.
 */
#include "engine/assets/bundle_cache.h"

#include <filesystem>

#include "engine/core/format.h"
#include "engine/core/hash.h"
#include "engine/core/log.h"
#include "engine/os/environment.h"
#include "engine/os/files.h"

namespace noxa {
namespace {

namespace fs = std::filesystem;

/// A kept file is named by its URL and its CRC, so that a CRC is known without reading the file.
std::string UrlStem(std::string_view url) {
    return StableHash128(url) + ".";
}

std::string KeptFile(std::string_view url, uint32_t crc) {
    return BundleCache::Folder() + "/" + UrlStem(url) + Format("{0:x8}", crc) + ".bundle";
}

/// Removes the kept files of `url` other than `keep`.
void ForgetOthers(std::string_view url, const std::string& keep) {
    std::error_code error;
    const std::string stem = UrlStem(url);
    // A missing folder gives an empty range here. `keep` has to come from KeptFile, so that it
    // compares equal to the entry's path.
    for (const auto& entry : fs::directory_iterator(BundleCache::Folder(), error)) {
        if (entry.path().filename().string().starts_with(stem) && entry.path() != keep) fs::remove(entry.path(), error);
    }
}

}  // namespace

std::string BundleCache::Folder() {
    return Environment::Get().CacheFolder() + "/bundles";
}

std::optional<std::string> BundleCache::Find(std::string_view url, uint32_t crc) {
    if (crc == 0) return std::nullopt;
    const std::string path = KeptFile(url, crc);
    // This comes before the existence test, so a new CRC drops the old file even if nothing
    // replaces it yet.
    ForgetOthers(url, path);
    if (!FileExists(path)) return std::nullopt;
    return path;
}

bool BundleCache::Keep(std::string_view url, uint32_t crc, ByteSpan file) {
    // Find goes by the name alone, so content must match its CRC before it is written.
    if (crc == 0 || Crc32(file) != crc) return false;
    const std::string path = KeptFile(url, crc);
    try {
        fs::create_directories(Folder());
        WriteFileAtomically(path, file);
    } catch (const std::exception& error) {
        Log::Warning("The bundle {0} could not be kept: {1}", url, error.what());
        return false;
    }
    // Done only after the write, so that a failed one leaves the earlier files in place.
    ForgetOthers(url, path);
    return true;
}

bool BundleCache::Clear() {
    std::error_code error;
    // A missing folder is no error, so clearing twice succeeds.
    fs::remove_all(Folder(), error);
    if (error) Log::Warning("The bundle cache {0} could not be emptied: {1}", Folder(), error.message());
    return !error;
}

}  // namespace noxa
