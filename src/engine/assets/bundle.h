#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/asset.h"
#include "engine/core/json.h"
#include "engine/core/task.h"

namespace noxa {

class BundleArchive;
class BundleContent;

/// An open bundle: a zip file of content, whose CRC is the CRC-32 of the file.
///
/// An asset's name is its file's path in the bundle without the extension, in any case; the folders may be left out.
/// A loaded asset is kept, and handed out again, until it is destroyed or the bundle is unloaded. References into
/// other bundles resolve through those that are open at the time.
class Bundle final : public Asset {
public:
    static void Describe(TypeBuilder<Bundle>& type);

    /// All of these fail with `Error` for a missing or damaged file, a wrong `crc` (0 is not checked), and a bundle
    /// whose name is already open. The asynchronous ones read and check on the pool.
    static Bundle& Open(const std::string& path, uint32_t crc = 0);
    static Bundle& Open(Bytes file);
    static Task<Ref<Bundle>> OpenAsync(std::string path, uint32_t crc = 0);
    static Task<Ref<Bundle>> OpenAsync(Bytes file, uint32_t crc = 0);

    /// An open bundle by its name, such as "ui/login".
    static Bundle* Find(std::string_view name);
    static std::vector<Ref<Bundle>> AllOpen();

    /// The package's "resources.bundle", which is open from its first use and holds what is built in: the first
    /// scenes, the shaders that are looked up by name, the assets that are loaded by path. Null if there is none.
    static Bundle* Resources();

    /// The bundles that it refers to directly.
    const std::vector<std::string>& Dependencies() const;
    /// The lower-cased names of its assets; with an `extension`, only those of such files.
    std::vector<std::string> AssetNames(std::string_view extension = {}) const;
    bool Contains(std::string_view name) const;

    /// Null, without an error, for a missing name or another type. A damaged file is logged and gives null.
    Object* Load(std::string_view name, const Type& type = TypeOf<Object>());
    template <class T>
    T* Load(std::string_view name) {
        return static_cast<T*>(Load(name, TypeOf<T>()));
    }
    /// The same, with the file and those that it refers to decoded on the pool. Never done before the next frame.
    Task<Ref<Object>> LoadAsync(std::string name, const Type& type = TypeOf<Object>());

    /// Whether it holds a scene, which `SceneLoader` can load by name while the bundle is open.
    bool HoldsScene() const;

    /// Closes the bundle, with or without destroying what was loaded from it. The file can then be opened again.
    void Unload(bool destroyLoaded);

    /// For the scene loader and for tools.
    BundleContent& Content() const { return *m_Content; }

    explicit Bundle(std::shared_ptr<const BundleArchive> archive);

private:
    void Dispose() override;

    std::shared_ptr<BundleContent> m_Content;
};

}  // namespace noxa
