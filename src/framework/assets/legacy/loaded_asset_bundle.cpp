#include "framework/assets/legacy/loaded_asset_bundle.h"

#include "framework/assets/i18n_manager.h"
#include "framework/assets/legacy/resource_manager2.h"

namespace noxa {

LoadedAssetBundle::LoadedAssetBundle(const std::string& name, AssetBundleLoadType loadType)
    : m_ABName(I18NManager::GetABI18NPath(I18NManager::GetMainAssetBundle(name))), m_LoadType(loadType) {
    LookForFile();
}

bool LoadedAssetBundle::IsDone() {
    if (m_IsWaitDecompress) LookForFile();
    if (m_IsDone || m_IsWaitDecompress || !m_ABRequest.IsDone()) return m_IsDone;

    if (const auto failure = m_ABRequest.Failure()) {
        m_DownloadErrorStr = ErrorText::Of(failure).message;
    } else {
        m_AssetBundle = m_ABRequest.Result();
    }
    return m_IsDone = true;
}

void LoadedAssetBundle::OnDecompressOK() {
    if (!m_IsWaitDecompress || !m_downLoadUrl) return;
    m_IsWaitDecompress = false;
    m_ABRequest = Bundle::OpenAsync(*m_downLoadUrl);
}

void LoadedAssetBundle::LookForFile() {
    m_downLoadUrl = ResourceManager2::GetAssetBundleDownloadUrl(m_ABName);
    OnDecompressOK();
}

}  // namespace noxa
