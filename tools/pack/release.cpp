/*
 * Turns the added files, bundles and packages into a package folder, a server tree or both. Write
 * drives it: the bundles first become ordinary files next to a manifest and a package table, then
 * one loop stores, lists and hashes each file, and the lists and version files follow. The bundle
 * ids are computed once per write and shared by the manifest, the package table and the bundle
 * paths, which have to agree. The file list that the server offered before decides which files
 * keep their older version folder.
 */
#include "pack/release.h"

#include <set>

#include "pack/signing.h"

#include "engine/core/format.h"
#include "engine/core/hash.h"
#include "engine/core/text.h"
#include "engine/os/files.h"
#include "engine/os/paths.h"
#include "resources/base/path_sets.h"
#include "resources/coders/coder.h"
#include "resources/data/file_hashes.h"
#include "resources/data/manifest.h"
#include "resources/data/update_signature.h"

namespace noxa {
namespace {

constexpr int kBundleIdCount = 0x10000;

// Files of the other deliveries never go into the package folder; they reach a device only through
// a server's tree.
bool Ships(Delivery delivery) { return delivery == Delivery::Shipped || delivery == Delivery::Released; }

// Looks the name up in lower case, since AddBundle stores it so. `user` serves only the error
// message.
int IdOf(const std::map<std::string, int>& ids, const std::string& name, std::string_view user) {
    const auto found = ids.find(text::ToLower(name));
    if (found == ids.end()) throw Error(Format("{0} needs the bundle \"{1}\", which does not exist", user, name));
    return found->second;
}

// The bytes as they go to disk. The listed length and the SHA-256 are taken from this form, but
// the CRC from the content before compression.
Bytes StoredForm(const Release::File& file) {
    Bytes stored = file.content;
    if (file.compressed) GP_LZMACoder().Encode(file.content, stored, {});
    return stored;
}

// Leaves V unset, because it depends on the previous version's list; Write fills it in.
std::shared_ptr<GP_FileListItem> MakeItem(const std::string& path, const Release::File& file, size_t storedLength) {
    auto item = std::make_shared<GP_FileListItem>();
    item->R = path;
    item->L = static_cast<uint32_t>(storedLength);
    item->C = Crc32(file.content);
    item->SetPriority(file.delivery == Delivery::Released ? PatchNames::MaxPriority : PatchNames::MinFilePriority);
    item->SetExisted(Ships(file.delivery));
    item->SetInPackage(Ships(file.delivery));
    item->SetCompressed(file.compressed);
    item->SetForRuntime(file.delivery != Delivery::Patch);
    item->SetForUpdate(file.updated);
    item->SetInBaseResource(file.delivery == Delivery::BaseResource);
    return item;
}

/// The file list of the version that a server's tree offers; empty if it offers none, or this very one.
GP_FileListHandle::Items PreviousFiles(const std::string& serverFolder, const std::string& resVersion) {
    GP_VersionHandle offered;
    if (serverFolder.empty() || !offered.LoadFromFile(PathSet(serverFolder).VersionFilePath)) return {};
    // Writing the offered version again compares with nothing, so every file counts as new and is
    // stored again in this version's folder.
    if (offered.ResVersion() == resVersion) return {};
    return GP_FileListHandle(PathSet(JoinPath(serverFolder, offered.ResVersion())).FileListPath, false).Content;
}

}  // namespace

Release::Release(std::string_view versionText) {
    m_Version.LoadFromString(versionText);
    // The value is both a folder name in the tree and the V of each new item, so an empty one is
    // refused at once.
    if (m_Version.ResVersion().empty()) throw Error("version.json needs a \"ResVersion\"");
}

void Release::AddFile(const std::string& path, File file) {
    // Checked before the map changes, so a refused file leaves an earlier one at the same path in
    // place.
    if (file.compressed && file.delivery != Delivery::Released && file.delivery != Delivery::Patch) {
        throw Error(Format("{0} cannot be compressed: nothing would decode it", path));
    }
    m_Files[path] = std::move(file);
}

void Release::AddBundle(BundleFile bundle) {
    bundle.name = text::ToLower(bundle.name);
    // Name and variant together identify a bundle: another variant of the same name stays beside
    // it.
    std::erase_if(m_Bundles, [&](const auto& old) { return old.name == bundle.name && old.variant == bundle.variant; });
    m_Bundles.push_back(std::move(bundle));
}

void Release::AddDownloadPackage(std::string name, std::vector<std::string> bundleNames) {
    // The bundle names are looked up only in Write, so the bundles may be added after the package
    // that lists them.
    m_DownloadPackages.emplace_back(std::move(name), std::move(bundleNames));
}

void Release::AddApplicationPackage(std::string name, Bytes content) {
    m_ApplicationPackages[std::move(name)] = std::move(content);
}

void Release::Write(const std::string& packageFolder, const std::string& serverFolder) {
    if (!serverFolder.empty() && !m_SigningKey) throw Error("What a server offers must be signed: give a signing key");
    // Has to come before the loop over m_Files, which it extends. An unknown bundle name throws
    // here, before anything is written.
    AddBundleFiles();
    const std::string resVersion = m_Version.ResVersion();
    // Read now, because the end of this method overwrites the version file that leads to the old
    // list.
    const auto previous = PreviousFiles(serverFolder, resVersion);

    GP_FileListHandle list;
    FileHashes packageHashes;
    for (const auto& [path, file] : m_Files) {
        const Bytes stored = StoredForm(file);
        const auto item = list.Content[path] = MakeItem(path, file, stored.size());
        const auto old = previous.find(path);
        // An unchanged file keeps the V of the old list, which may itself be older. A file new in
        // 1.0 and unchanged in 1.1 and 1.2 is still listed with V 1.0, and clients find it in that
        // folder.
        item->V = old != previous.end() && item->SameContent(old->second.get()) ? old->second->V : resVersion;
        // Keyed by version folder and path, such as "1.1/game/config.ini", the same form that
        // SignServerVersion uses. Files outside the package are hashed too.
        packageHashes.Add(JoinPath(item->V, path), Sha256::Of(stored));
        if (!packageFolder.empty() && Ships(file.delivery)) WriteFileAtomically(JoinPath(packageFolder, path), stored);
        // A file with an older V is already in that version's folder of the tree.
        if (!serverFolder.empty() && item->V == resVersion) {
            WriteFileAtomically(JoinPath(serverFolder, resVersion, path), stored);
        }
    }

    if (!packageFolder.empty()) {
        const PathSet package(packageFolder);
        list.SaveToFile(package.FileListPath);
        m_Version.SaveToFile(package.VersionFilePath);
        if (m_SigningKey) {
            // The package's own list serves the background download and the repair, which fetch from the mirrors.
            const std::string hashPath = JoinPath(packageFolder, FileHashes::FileName);
            WriteFileAtomically(hashPath, packageHashes.Text());
            SignFile(*m_SigningKey, hashPath);
            WriteFileAtomically(JoinPath(packageFolder, UpdateSignature::KeyFileName), m_SigningKey->PublicPem());
        }
    }
    if (!serverFolder.empty()) {
        // An update fetches every file that is new to a device, and takes its flags from this list.
        for (const auto& [path, item] : list.Content) {
            // This changes the items in place, so the package's list has to be saved before this
            // loop.
            item->SetExisted(true);
            item->SetInPackage(false);
        }
        list.SaveToFile(PathSet(JoinPath(serverFolder, resVersion)).FileListPath);
        // Last, since it is what makes clients ask for the rest.
        m_Version.SaveToFile(PathSet(serverFolder).VersionFilePath);
        // Reads the version file and the file list back from disk, so both must be saved by now.
        // The check at the top ensures that there is a key.
        SignServerVersion(serverFolder, *m_SigningKey, m_ApplicationPackages);
    }
}

/// An id follows from the bundle's name, so that adding a bundle does not rename the others in an update.
Release::BundleIds Release::AssignBundleIds() const {
    BundleIds ids;
    // Variants of one bundle share a name and so get a single id.
    for (const BundleFile& bundle : m_Bundles) ids.emplace(bundle.name, 0);
    // Also what lets the search below end: there is a free id for each name.
    if (ids.size() > kBundleIdCount) throw Error("There are more bundles than bundle ids");
    std::set<int> taken;
    for (auto& [name, id] : ids) {
        // On a collision the id moves up to the next free one, and from 65535 on to 0. The map is
        // walked in name order, so of two names that both give 5, the first in the alphabet keeps
        // 5 and the other tries 6.
        id = static_cast<int>(Crc32(AsBytes(name)) % kBundleIdCount);
        while (!taken.insert(id).second) id = (id + 1) % kBundleIdCount;
    }
    return ids;
}

/// The loader opens only the bundles that a record lists, so the list holds what those need in turn.
std::vector<int> Release::AllDependencies(const BundleFile& bundle, const BundleIds& ids) const {
    std::vector<int> found;
    std::vector<std::string> needed = bundle.dependencies;
    // `needed` grows while it is walked, hence the index instead of iterators. If a needs b, and b
    // needs c and a, the list becomes b, c, a; the result holds the ids of b and c, as a is the
    // bundle itself. Skipping ids already found ends cycles.
    for (size_t i = 0; i < needed.size(); ++i) {
        const std::string name = text::ToLower(needed[i]);
        const int id = IdOf(ids, name, bundle.name);
        if (name == bundle.name || std::ranges::count(found, id) > 0) continue;
        found.push_back(id);
        // Without a look at the variant: the dependencies of each variant of that name are taken
        // in.
        for (const BundleFile& other : m_Bundles) {
            if (other.name == name) std::ranges::copy(other.dependencies, std::back_inserter(needed));
        }
    }
    return found;
}

Bytes Release::MakeManifest(const BundleIds& ids) const {
    GP_Manifest manifest;
    for (const BundleFile& bundle : m_Bundles) {
        auto& variants = manifest.Variants;
        if (std::ranges::count(variants, bundle.variant) == 0) variants.push_back(bundle.variant);

        auto& item = *manifest.Bundles.emplace_back(std::make_shared<GP_Manifest::BundleItem>(&manifest));
        item.BundleId = ids.at(bundle.name);
        // The position in the list of variants, in the order they first appear. The lines above
        // have just ensured that the variant is there.
        item.VariantId = static_cast<uint32_t>(std::ranges::find(variants, bundle.variant) - variants.begin());
        item.BundleCrc = Crc32(bundle.content);
        item.Dependences = AllDependencies(bundle, ids);

        for (const std::string& asset : bundle.assetNames) {
            // An asset can be found by its path and by its last part: "ui/icons/star" also as
            // "star". Without a slash, rfind gives npos, which plus 1 is 0, so both names are
            // equal and the second changes nothing. Where two assets of a bundle end alike, the
            // first entry stays.
            for (const std::string& name : {asset, asset.substr(asset.rfind('/') + 1)}) {
                manifest.ToBundleIds.try_emplace(GP_Manifest::GenerateHashcode(bundle.name, name), item.BundleId);
            }
        }
    }
    return manifest.SaveToBytes();
}

// One line for each package, its name and then the ids, such as "intro|12|70".
Bytes Release::MakePackageTable(const BundleIds& ids) const {
    std::string table;
    for (const auto& [name, bundles] : m_DownloadPackages) {
        table += name;
        for (const std::string& bundle : bundles) table += Format("|{0}", IdOf(ids, bundle, "Download package " + name));
        table += '\n';
    }
    return ToBytes(table);
}

void Release::AddBundleFiles() {
    const BundleIds ids = AssignBundleIds();
    const PathSet relative;
    // The manifest and the table take the default delivery, Released; each bundle below brings its
    // own.
    AddFile(relative.ManifestPath, {MakeManifest(ids)});
    AddFile(relative.PackagesPath, {MakePackageTable(ids)});
    for (const BundleFile& bundle : m_Bundles) {
        // Variants share the id, so the suffix is what tells their paths apart.
        const std::string path = GP_Manifest::GetRalePath(ids.at(bundle.name), "." + bundle.variant);
        AddFile(JoinPath(relative.ABFolder, path), {bundle.content, bundle.delivery});
    }
}

}  // namespace noxa
