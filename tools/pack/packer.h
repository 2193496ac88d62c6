#pragma once

#include <string>

#include "pack/release.h"
#include "pack/source_folder.h"

namespace noxa {

/// Turns source content into an installed package and a content server's tree.
class Packer {
public:
    /// Makes the bundles. Throws `Error`, naming the source file, for content that cannot be packed.
    explicit Packer(const SourceFolder& source);

    /// Loads every asset and scene, and throws `Error` with one line for each fault: its file, object and field.
    /// It needs an application that has every type registered and no bundle open.
    void Check() const;

    /// Either folder may be empty, and is then not written. A server's tree needs a signing key.
    void Write(const std::string& packageFolder, const std::string& serverFolder);
    void SignWith(SigningKey key) { m_Release.SignWith(std::move(key)); }

    /// A sprite id written in a content file or a script.
    struct SpriteUse {
        std::string place;
        std::string id;
    };

private:
    void CheckSpriteIds() const;
    void AddTables(const SourceFolder& source);
    void AddBundles(const SourceFolder& source);
    void AddPlainFiles(const SourceFolder& source);

    Release m_Release;
    Json m_Settings;
    Bytes m_Resources;
    FileSet m_Scripts;
    std::vector<SpriteUse> m_SpriteIds;
    std::map<std::string, Bytes> m_Bundles;  // By folder name, which ends in ".variant" for a language variant.
};

}  // namespace noxa
