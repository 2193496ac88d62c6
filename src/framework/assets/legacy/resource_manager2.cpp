#include "framework/assets/legacy/resource_manager2.h"

#include "engine/assets/bundle_cache.h"
#include "engine/os/device.h"
#include "engine/os/files.h"
#include "engine/os/paths.h"
#include "framework/app_const.h"
#include "framework/assets/i18n_manager.h"
#include "framework/util/util.h"

namespace noxa {
namespace {

using Handle = ResourceManager2::Handle;
using Names = std::vector<std::string>;

constexpr int kPersistentReferences = 999;

/// Every key is a main name.
struct Tables {
    Ref<AssetBundleManifest> m_AssetBundleManifest;
    TextMap<Handle> m_LoadedAssetBundles;
    TextMap<Names> m_Dependencies;
    TextMap<Handle> persistAssetBundles;
};

Tables& Known() {
    return Service<Tables>();
}

template <class T>
T EntryOf(const TextMap<T>& table, const std::string& name) {
    const auto found = table.find(I18NManager::GetMainAssetBundle(name));
    return found == table.end() ? T() : found->second;
}

/// Answers whether the bundle is new.
bool AddReference(const std::string& name, AssetBundleLoadType loadType) {
    Handle& bundle = Known().m_LoadedAssetBundles[I18NManager::GetMainAssetBundle(name)];
    if (bundle) {
        ++bundle->m_RefCount;
        return false;
    }
    bundle = std::make_shared<LoadedAssetBundle>(name, loadType);
    return true;
}

void LoadDependencies(const std::string& name) {
    const std::string mainName = I18NManager::GetMainAssetBundle(name);
    const Names dependencies = Known().m_AssetBundleManifest->GetAllDependencies(mainName);
    if (dependencies.empty()) return;
    if (!Known().m_Dependencies.try_emplace(mainName, dependencies).second) {
        ResourceManager2::LogError("Error!!Add Dependence twice !!! name = " + name);
        return;
    }
    for (const std::string& dependency : dependencies) {
        ResourceManager2::LoadAssetBundle(dependency, AssetBundleLoadType::LoadDependence);
    }
}

/// The bundle and its dependencies; empty if it is not known.
std::vector<Handle> WithDependencies(const std::string& name) {
    const Handle own = EntryOf(Known().m_LoadedAssetBundles, name);
    if (!own) return {};
    std::vector<Handle> bundles{own};
    for (const std::string& dependency : EntryOf(Known().m_Dependencies, name)) {
        if (Handle bundle = EntryOf(Known().m_LoadedAssetBundles, dependency)) bundles.push_back(std::move(bundle));
    }
    return bundles;
}

}  // namespace

void AssetBundleManifest::Describe(TypeBuilder<AssetBundleManifest>& type) {
    type.Field("dependencies", &AssetBundleManifest::dependencies, Stored);
}

Names AssetBundleManifest::GetAllDependencies(const std::string& bundleName) const {
    Names reached{bundleName};
    for (size_t next = 0; next < reached.size(); ++next) {
        const auto direct = dependencies.find(reached[next]);
        if (direct == dependencies.end()) continue;
        for (const std::string& name : direct->second) {
            if (std::ranges::find(reached, name) == reached.end()) reached.push_back(name);
        }
    }
    return {reached.begin() + 1, reached.end()};
}

std::optional<std::string> Utility::GetPlatformForAssetBundles(Platform platform) {
    switch (platform) {
        case Platform::Windows: return "Windows";
        case Platform::IPhone: return "iOS";
        case Platform::Android: return "Android";
        default: return std::nullopt;
    }
}

std::shared_ptr<AssetBundleLoadManifestOperation> ResourceManager2::Initialize() {
    const auto name = Utility::GetPlatformForAssetBundles(Environment::Get().platform);
    if (!name) throw Error("This platform has no bundle manifest");
    return Initialize(*name);
}

std::shared_ptr<AssetBundleLoadManifestOperation> ResourceManager2::Initialize(
    const std::string& manifestAssetBundleName) {
    // A developer's build always fetches the bundles that it downloads anew.
    if (AppConst::DebugMode) BundleCache::Clear();
    LoadAssetBundle(manifestAssetBundleName, AssetBundleLoadType::LoadManifest);
    return std::make_shared<AssetBundleLoadManifestOperation>(manifestAssetBundleName);
}

void ResourceManager2::SetManifest(Ref<AssetBundleManifest> manifest) {
    Known().m_AssetBundleManifest = std::move(manifest);
}

void ResourceManager2::LoadAssetBundle(const std::string& name, AssetBundleLoadType loadType) {
    const bool isManifest = loadType == AssetBundleLoadType::LoadManifest;
    if (!isManifest && !Known().m_AssetBundleManifest) {
        LogError("Please initialize AssetBundleManifest by calling AssetBundleManager.Instantiate()");
        return;
    }
    if (AddReference(name, loadType) && !isManifest) LoadDependencies(name);
}

Handle ResourceManager2::GetLoadedAssetBundle(const std::string& name, std::string& error) {
    error.clear();
    const std::vector<Handle> bundles = WithDependencies(name);
    if (bundles.empty() || !AssetBundleIsAllDone(name)) return nullptr;
    for (const Handle& bundle : bundles) {
        error = bundle->m_DownloadErrorStr;
        if (!error.empty()) return nullptr;
    }
    return bundles.front();
}

bool ResourceManager2::AssetBundleIsAllDone(const std::string& name) {
    bool allDone = true;
    // Each is asked, since that is what moves it on.
    for (const Handle& bundle : WithDependencies(name)) allDone &= bundle->IsDone();
    return allDone;
}

void ResourceManager2::UnloadAssetBundle(const std::string& name, bool unloadAllLoadedObjects) {
    const Handle bundle = EntryOf(Known().m_LoadedAssetBundles, name);
    if (!bundle || !AssetBundleIsAllDone(name)) {
        LogError("UnloadAssetBundleInternal faild , ab is null, abName = " + name);
        return;
    }
    if (--bundle->m_RefCount > 0) return;

    const std::string mainName = I18NManager::GetMainAssetBundle(name);
    if (bundle->m_AssetBundle) bundle->m_AssetBundle->Unload(unloadAllLoadedObjects);
    Known().m_LoadedAssetBundles.erase(mainName);
    if (const auto dependencies = Known().m_Dependencies.extract(mainName)) {
        for (const std::string& dependency : dependencies.mapped()) UnloadAssetBundle(dependency, true);
    }
}

void ResourceManager2::PreLoadPersistAssetBundle(const std::string& name) {
    LoadAssetBundle(name);
    if (const Handle bundle = EntryOf(Known().m_LoadedAssetBundles, name)) {
        bundle->m_RefCount = kPersistentReferences;
        Known().persistAssetBundles[I18NManager::GetMainAssetBundle(name)] = bundle;
    }
}

void ResourceManager2::UnloadPersistAssetBundle(const std::string& name, bool /*unloadAllLoadedObjects*/) {
    if (Known().persistAssetBundles.erase(I18NManager::GetMainAssetBundle(name)) > 0) UnloadAssetBundle(name, true);
}

Handle ResourceManager2::GerPersistAssetBundle(const std::string& name) {
    return EntryOf(Known().persistAssetBundles, name);
}

float ResourceManager2::GetPersistAssetBundlesLoadProcess(const std::string& name) {
    const Handle bundle = GerPersistAssetBundle(name);
    return bundle && !bundle->IsDone() ? 0 : 1;
}

std::optional<std::string> ResourceManager2::GetAssetBundleDownloadUrl(const std::string& name) {
    for (const std::string& folder : {Util::DataPath(), Util::AppContentPath()}) {
        if (std::string path = JoinPath(folder, name); FileExists(path)) return path;
    }
    return std::nullopt;
}

std::string ResourceManager2::GetAssetBundlePath(const std::string& name) {
    if (std::string updated = JoinPath(Util::DataPath(), name); FileExists(updated)) return updated;
    if (Environment::Get().platform == Platform::Android) return Device::ApplicationArchive() + "!assets/" + name;
    return JoinPath(Util::AppContentPath(), name);
}

void ResourceManager2::LogError(std::string_view text) {
    Log::Error("[AssetBundleManager] {0}", text);
}

}  // namespace noxa
