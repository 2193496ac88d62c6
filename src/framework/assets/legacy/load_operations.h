#pragma once

#include "engine/assets/bundle.h"
#include "engine/assets/scene_loader.h"

namespace noxa {

/// A load of the older manager. Asking whether it is done is what moves it on, so await it with `Polled`. One whose
/// bundle cannot be opened logs that, and ends without a result.
class AssetBundleLoadOperation {
public:
    virtual ~AssetBundleLoadOperation() = default;

    bool IsDone() { return m_Done || (m_Done = !Update()); }
    bool MoveNext() { return !IsDone(); }

protected:
    /// One step; true while there is more to do.
    virtual bool Update() = 0;

private:
    bool m_Done = false;
};

class AssetBundleLoadLevelOperation final : public AssetBundleLoadOperation {
public:
    AssetBundleLoadLevelOperation(std::string bundleName, std::string levelName, bool additive)
        : m_BundleName(std::move(bundleName)), m_LevelName(std::move(levelName)), m_Additive(additive) {}

private:
    bool Update() override;

    std::string m_BundleName;
    std::string m_LevelName;
    bool m_Additive;
    std::shared_ptr<SceneOperation> m_Request;
};

class AssetBundleAssetOperation : public AssetBundleLoadOperation {
public:
    /// Null until it is done, and for another type.
    template <class T>
    T* GetAsset() const {
        return m_Asset.As<T>();
    }

protected:
    Ref<Object> m_Asset;
};

/// Stands for the load of an object that is there already.
class AssetBundleLoadAssetOperationSimulation final : public AssetBundleAssetOperation {
public:
    explicit AssetBundleLoadAssetOperationSimulation(Ref<Object> asset) { m_Asset = std::move(asset); }

private:
    bool Update() override { return false; }
};

class AssetBundleLoadAssetOperationFull : public AssetBundleAssetOperation {
public:
    AssetBundleLoadAssetOperationFull(std::string bundleName, std::string assetName, const Type& type)
        : m_BundleName(std::move(bundleName)), m_AssetName(std::move(assetName)), m_Type(type) {}

protected:
    bool Update() override;

    std::string m_BundleName;

private:
    std::string m_AssetName;
    const Type& m_Type;
    Task<Ref<Object>> m_Request;
};

/// Loads the asset "AssetBundleManifest" for the manager, and keeps its bundle open for good.
class AssetBundleLoadManifestOperation final : public AssetBundleLoadAssetOperationFull {
public:
    explicit AssetBundleLoadManifestOperation(std::string bundleName);

private:
    bool Update() override;
};

}  // namespace noxa
