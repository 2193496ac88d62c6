#include "framework/assets/legacy/load_operations.h"

#include "framework/assets/legacy/resource_manager2.h"

namespace noxa {
namespace {

constexpr int kManifestReferences = 9999;

/// None while the bundle is on its way; null if it has failed.
std::optional<Bundle*> Opened(const std::string& bundleName) {
    std::string error;
    if (const auto loaded = ResourceManager2::GetLoadedAssetBundle(bundleName, error))
        return loaded->m_AssetBundle.Get();
    if (error.empty()) return std::nullopt;
    ResourceManager2::LogError(error);
    return nullptr;
}

}  // namespace

bool AssetBundleLoadLevelOperation::Update() {
    if (!m_Request) {
        const auto bundle = Opened(m_BundleName);
        if (!bundle || !*bundle) return !bundle;
        m_Request = SceneLoader::LoadAsync(m_LevelName, m_Additive ? LoadSceneMode::Additive : LoadSceneMode::Single);
    }
    return m_Request && !m_Request->isDone;
}

bool AssetBundleLoadAssetOperationFull::Update() {
    if (!m_Request) {
        const auto bundle = Opened(m_BundleName);
        if (!bundle || !*bundle) return !bundle;
        m_Request = (*bundle)->LoadAsync(m_AssetName, m_Type);
    }
    if (!m_Request.IsDone()) return true;
    if (!m_Request.Failure()) m_Asset = m_Request.Result();
    return false;
}

AssetBundleLoadManifestOperation::AssetBundleLoadManifestOperation(std::string bundleName)
    : AssetBundleLoadAssetOperationFull(std::move(bundleName), "AssetBundleManifest", TypeOf<AssetBundleManifest>()) {}

bool AssetBundleLoadManifestOperation::Update() {
    if (AssetBundleLoadAssetOperationFull::Update()) return true;
    ResourceManager2::SetManifest(GetAsset<AssetBundleManifest>());
    std::string error;
    if (const auto loaded = ResourceManager2::GetLoadedAssetBundle(m_BundleName, error)) {
        loaded->m_RefCount = kManifestReferences;
    }
    return false;
}

}  // namespace noxa
