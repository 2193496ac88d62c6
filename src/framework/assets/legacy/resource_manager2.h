#pragma once

#include <map>

#include "engine/os/environment.h"
#include "framework/assets/legacy/load_operations.h"
#include "framework/assets/legacy/loaded_asset_bundle.h"
#include "framework/facade/view.h"

namespace noxa {

/// The bundles that each bundle needs directly, by their file names.
class AssetBundleManifest final : public Asset {
public:
    static void Describe(TypeBuilder<AssetBundleManifest>& type);

    /// Those that it needs through others too, each once.
    std::vector<std::string> GetAllDependencies(const std::string& bundleName) const;

    std::map<std::string, std::vector<std::string>> dependencies;
};

struct Utility {
    /// The name of a platform's manifest bundle; none for a platform without bundles.
    static std::optional<std::string> GetPlatformForAssetBundles(Platform platform);
};

/// The older bundle manager, which the game no longer starts: `ResourceManager` has taken its place. It counts
/// references to bundles that it opens by file name from the data folder or the package.
///
/// A bundle is known by its main name (see `I18NManager`), while the file that is opened is the current language's.
class ResourceManager2 final : public View {
public:
    using Handle = std::shared_ptr<LoadedAssetBundle>;

    /// Opens the manifest's bundle. Nothing else can be loaded until the operation is done.
    static std::shared_ptr<AssetBundleLoadManifestOperation> Initialize();
    static std::shared_ptr<AssetBundleLoadManifestOperation> Initialize(const std::string& manifestAssetBundleName);
    static void SetManifest(Ref<AssetBundleManifest> manifest);

    /// Adds a reference; the first also adds one to each dependency.
    static void LoadAssetBundle(const std::string& name,
                                AssetBundleLoadType loadType = AssetBundleLoadType::LoadNormal);
    /// Null until it and its dependencies are open; `error` then says if one of them has failed.
    static Handle GetLoadedAssetBundle(const std::string& name, std::string& error);
    /// True for a bundle that nobody has asked for, too.
    static bool AssetBundleIsAllDone(const std::string& name);
    /// Drops a reference. It is refused, with an error line, while the bundle is still opening.
    static void UnloadAssetBundle(const std::string& name, bool unloadAllLoadedObjects);

    /// A persistent bundle has so many references that ordinary counting never closes it, and neither does its unload.
    static void PreLoadPersistAssetBundle(const std::string& name);
    static void UnloadPersistAssetBundle(const std::string& name, bool unloadAllLoadedObjects);
    static Handle GerPersistAssetBundle(const std::string& name);
    /// 0 while a persistent bundle is opening, and 1 otherwise.
    static float GetPersistAssetBundlesLoadProcess(const std::string& name);
    static float GetPersistAssetBundlesLoadProcess() { return 0; }

    /// The file in the data folder, or else in the package; the first gives none if there is neither.
    static std::optional<std::string> GetAssetBundleDownloadUrl(const std::string& name);
    static std::string GetAssetBundlePath(const std::string& name);
    static std::string RemapVariantName(std::string name) { return name; }

    static void LogError(std::string_view text);

    static inline Ref<ResourceManager2> instance;

private:
    void OnCreate() override { instance = this; }
};

}  // namespace noxa
