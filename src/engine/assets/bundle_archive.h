#pragma once

#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "engine/core/bytes.h"
#include "engine/core/ordered_map.h"

struct zip;

namespace noxa {

/// The file format of a bundle: a zip of source files, and "bundle.json" with its name and dependencies. An archive
/// touches no engine object, and any thread may read it.
class BundleArchive {
public:
    struct File {
        std::string path;
        std::string name;       ///< The path without its extension.
        std::string extension;  ///< Lower-case, with its dot.
    };

    /// The same files always give the same bytes.
    static Bytes Write(const std::string& name, const std::vector<std::string>& dependencies,
                       const std::map<std::string, Bytes>& files);
    /// The bundles that the files' references ("asset@bundle") name, apart from the built-in one.
    static std::vector<std::string> ReferencedBundles(const std::map<std::string, Bytes>& files);

    /// Throws `Error` if the bytes are no bundle, or if `crc` is neither 0 nor theirs.
    BundleArchive(Bytes bytes, uint32_t crc);

    const std::string& Name() const { return m_Name; }
    const std::vector<std::string>& Dependencies() const { return m_Dependencies; }

    /// The files that are assets; import settings are not.
    const std::vector<File>& Files() const { return m_Files; }
    /// Indexes into `Files` of those with a name, in any case: the full name if there is one, else without folders.
    std::vector<size_t> Find(std::string_view name) const;
    /// Their lower-cased names; with an `extension`, only those of such files.
    std::vector<std::string> AssetNames(std::string_view extension = {}) const;

    bool Has(const std::string& path) const;
    /// Throws `Error` for a missing or damaged entry.
    Bytes Read(const std::string& path) const;

private:
    void IndexFiles();

    Bytes m_Bytes;
    std::unique_ptr<zip, void (*)(zip*)> m_Zip;
    mutable std::mutex m_Mutex;
    std::string m_Name;
    std::vector<std::string> m_Dependencies;
    std::vector<File> m_Files;
    TextMap<std::vector<size_t>> m_ByName;
    TextMap<std::vector<size_t>> m_ByShortName;
};

class Json;

/// The name of the bundle that is built into the package.
inline constexpr std::string_view kResourcesBundle = "resources";

/// Whether files of this extension describe objects in JSON, and so may refer to other assets.
bool IsDescription(std::string_view extension);
/// Every text value in a description: the references are among them.
void CollectTexts(const Json& json, std::vector<std::string>& texts);

}  // namespace noxa
