/*
 * Reads signing keys, signs single files, and signs the version that a server's tree offers. The
 * last works from the disk alone: the version file leads to the version's folder, the file list
 * there names the files, and their hashes form a list that is signed as well.
 */
#include "pack/signing.h"

#include "engine/core/format.h"
#include "engine/core/hash.h"
#include "engine/os/files.h"
#include "engine/os/paths.h"
#include "resources/base/path_sets.h"
#include "resources/data/file_hashes.h"
#include "resources/data/file_list.h"
#include "resources/data/update_signature.h"
#include "resources/data/version_handle.h"

namespace noxa {

SigningKey ReadSigningKey(const std::string& path) {
    if (!FileExists(path)) throw Error(Format("There is no signing key {0}", path));
    try {
        return SigningKey::FromPem(ReadTextFile(path));
    } catch (const Error& error) {
        // Adds the path, which the parser of the PEM text is not given.
        throw Error(Format("{0}: {1}", path, error.what()));
    }
}

void SignFile(const SigningKey& key, const std::string& file) {
    WriteFileAtomically(file + UpdateSignature::Extension, key.Sign(ReadFile(file)));
}

void SignServerVersion(const std::string& serverFolder, const SigningKey& key,
                       const std::map<std::string, Bytes>& applicationPackages) {
    GP_VersionHandle version;
    const PathSet tree(serverFolder);
    if (!version.LoadFromFile(tree.VersionFilePath)) throw Error(Format("There is no {0}", tree.VersionFilePath));
    const std::string listPath = PathSet(JoinPath(serverFolder, version.ResVersion())).FileListPath;
    const GP_FileListHandle list(listPath, false);
    // Tells a missing list from one that names no files.
    if (!FileExists(listPath)) throw Error(Format("There is no {0}", listPath));

    FileHashes hashes;
    for (const auto& [path, item] : list.Content) {
        // V may be an older version's folder, so the folders of earlier versions have to stay in
        // the tree while a list refers to them.
        const std::string served = JoinPath(item->V, item->R);
        const std::string file = JoinPath(serverFolder, served);
        if (!FileExists(file)) throw Error(Format("The tree lacks {0}, which the file list names", served));
        hashes.Add(served, Sha256::OfFile(file));
    }
    // These are hashed from memory and need not lie in the tree.
    for (const auto& [name, content] : applicationPackages) hashes.Add(name, Sha256::Of(content));
    const std::string hashPath = JoinPath(std::filesystem::path(listPath).parent_path().string(), FileHashes::FileName);
    WriteFileAtomically(hashPath, hashes.Text());

    // SignFile reads the file back, so the hash list must be written before this.
    SignFile(key, listPath);
    SignFile(key, hashPath);
    SignFile(key, tree.VersionFilePath);
}

}  // namespace noxa
