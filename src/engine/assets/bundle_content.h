#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/assets/bundle_archive.h"
#include "engine/assets/importer.h"
#include "engine/core/task.h"

namespace noxa {

class SceneObject;

/// Turns the files of an open bundle into objects, each file once, and resolves the references in them.
class BundleContent : public std::enable_shared_from_this<BundleContent> {
public:
    explicit BundleContent(std::shared_ptr<const BundleArchive> archive);

    const BundleArchive& Archive() const { return *m_Archive; }

    /// By "file" or "file/part". Null if there is no such object; throws `Error` for a damaged file.
    Object* Load(std::string_view name, const Type& type);

    std::optional<size_t> FindScene(std::string_view name) const;
    /// The roots of a scene file, as templates.
    std::vector<SceneObject*> BuildScene(size_t file);

    /// Decodes the named files, and those that they refer to, on the pool, so that loading them is quick.
    static Task<> Prepare(std::shared_ptr<BundleContent> content, std::string name);

    /// Gives up what was loaded: it is destroyed, or left to `Asset::UnloadUnused`.
    void Release(bool destroy);

    /// The folder by which faults name its files: the bundle's name unless set. A language variant of a bundle shares
    /// its name, and its source folder ends in the variant. Set it before anything is loaded.
    void SetSourceFolder(std::string folder) { m_SourceFolder = std::move(folder); }
    const std::string& SourceFolder() const { return m_SourceFolder.empty() ? m_Archive->Name() : m_SourceFolder; }

private:
    class Sink;

    /// The outcome of the step that any thread may run.
    struct Decoded {
        Json description;
        std::function<void(ImportSink&)> import;
    };
    struct Loaded {
        std::string part;  ///< Lower-case; empty for an object that goes by the file's name.
        Ref<Object> object;
    };
    struct FileState {
        std::shared_ptr<const Decoded> prepared;
        std::vector<Loaded> objects;
        bool importing = false;
    };
    struct Location {
        std::vector<size_t> files;
        std::string part;
    };

    struct Preparation;

    static Decoded Decode(const BundleArchive& archive, size_t file);
    /// Decodes what the preparation wants, and what that refers to in turn, on the pool.
    static Task<> DecodeAhead(std::shared_ptr<Preparation> preparation);

    Location Locate(std::string_view name) const;
    /// The bundle that a reference points into, which may be this one; `reference` loses its "@bundle".
    BundleContent* HomeOf(std::string_view& reference);
    std::shared_ptr<const Decoded> TakeDecoded(size_t file);
    void Import(size_t file);
    Object* Pick(size_t file, std::string_view part, const Type& type) const;
    JsonLoader MakeLoader(const std::string& source);
    Object& Resolve(const Json& reference, const Type& wanted, const std::string& source);
    Object& MakeAsset(const Json& description, const Type& wanted);
    std::string SourceOf(size_t file) const;

    std::shared_ptr<const BundleArchive> m_Archive;
    std::vector<FileState> m_Files;
    std::vector<Ref<Object>> m_Owned;
    std::string m_SourceFolder;
};

}  // namespace noxa
