#pragma once

#include <optional>

#include "engine/assets/bundle.h"

namespace noxa {

enum class AssetBundleLoadType { LoadNormal, LoadDependence, LoadManifest };

/// A bundle of the older manager, from the moment it is asked for. A file that is missing is waited for.
class LoadedAssetBundle {
public:
    LoadedAssetBundle(const std::string& name, AssetBundleLoadType loadType);

    /// Moves the opening on, and answers whether it is over: with the bundle, or with an error.
    bool IsDone();
    /// Starts the opening, now that the file is there.
    void OnDecompressOK();

    /// The file of the current language.
    std::string m_ABName;
    AssetBundleLoadType m_LoadType;
    int m_RefCount = 1;
    Ref<Bundle> m_AssetBundle;
    /// Empty unless the file could not be opened.
    std::string m_DownloadErrorStr;

private:
    void LookForFile();

    std::optional<std::string> m_downLoadUrl;
    Task<Ref<Bundle>> m_ABRequest;
    bool m_IsWaitDecompress = true;
    bool m_IsDone = false;
};

}  // namespace noxa
