#pragma once

#include <map>
#include <string>
#include <vector>

#include <optional>

#include "engine/core/bytes.h"
#include "engine/core/signature.h"
#include "resources/data/file_list.h"
#include "resources/data/version_handle.h"

namespace noxa {

/// How a file gets onto a device.
enum class Delivery {
    Shipped,       ///< It is read straight from the package.
    Released,      ///< It ships, and the first start copies it to the writable folder.
    BaseResource,  ///< It is left out of the package, and the launcher waits for its download.
    Background,    ///< It is left out of the package, and downloaded while the game runs.
    Patch,         ///< Only an update fetches it, to apply it to the script package or the database.
};

/// One version of the game's content, which can be written as an installed package and into a content server's tree.
/// It makes the manifest, the table of download packages and the file list from what is added.
///
/// With a signing key, the package holds its public half, and what goes to a server is signed with it. A package
/// without one takes no update, and a server's tree is never written without one.
class Release {
public:
    struct File {
        Bytes content;
        Delivery delivery = Delivery::Released;
        /// Stored as an LZMA container. Only the launcher decodes, so this is for `Released` and `Patch`.
        bool compressed = false;
        /// Off for a file that updates patch instead of replacing it.
        bool updated = true;
    };
    struct BundleFile {
        std::string name;
        std::string variant = "chs";
        Bytes content;
        /// With their folders and without extensions.
        std::vector<std::string> assetNames;
        std::vector<std::string> dependencies;
        Delivery delivery = Delivery::Shipped;
    };

    /// `versionText` is the content of "version.json"; its "ResVersion" names the version's folder on the server.
    explicit Release(std::string_view versionText);

    GP_VersionHandle& Version() { return m_Version; }
    /// `path` is relative to the package, such as "game/config.ini". A file or a bundle that is added again is replaced.
    void AddFile(const std::string& path, File file);
    void AddBundle(BundleFile bundle);
    void AddDownloadPackage(std::string name, std::vector<std::string> bundleNames);
    /// The application package that "AppPatchCDNs" offers, by the name of its file there; only its hash is written.
    void AddApplicationPackage(std::string name, Bytes content);
    void SignWith(SigningKey key) { m_SigningKey = std::move(key); }

    /// Either folder may be empty, and is then not written. If the server's tree holds another version already, this
    /// one follows it: files that have not changed stay in that version's folder. Throws for a dependency or a
    /// package that names an unknown bundle, and for a server's tree without a signing key.
    void Write(const std::string& packageFolder, const std::string& serverFolder);

private:
    using BundleIds = std::map<std::string, int>;

    BundleIds AssignBundleIds() const;
    std::vector<int> AllDependencies(const BundleFile& bundle, const BundleIds& ids) const;
    Bytes MakeManifest(const BundleIds& ids) const;
    Bytes MakePackageTable(const BundleIds& ids) const;
    void AddBundleFiles();

    GP_VersionHandle m_Version;
    std::map<std::string, File> m_Files;
    std::vector<BundleFile> m_Bundles;
    std::vector<std::pair<std::string, std::vector<std::string>>> m_DownloadPackages;
    std::map<std::string, Bytes> m_ApplicationPackages;
    std::optional<SigningKey> m_SigningKey;
};

}  // namespace noxa
