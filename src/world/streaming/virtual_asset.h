#pragma once

#include <memory>
#include <string>

#include "world/streaming/async_operation.h"

namespace noxa {

class GP_Asset;
class GP_Instance;

enum class DS_AssetType { GAMEOBJECT, TEXTURE2D, MATERIAL, MESH };
void Describe(TypeBuilder<DS_AssetType>& type);

/// Something that a streamed scene loads while it is needed: an asset of a bundle or a clone of it, a clone of a
/// template that the scene holds, or an object that the scene holds. Starting a load takes a unit of the frame's
/// budget. Requests are counted, so owners can share one.
class DS_VirtualAsset final : public DS_AsyncOperation<DS_VirtualAsset>,
                              public std::enable_shared_from_this<DS_VirtualAsset> {
public:
    static void Describe(TypeBuilder<DS_VirtualAsset>& type);
    static const Rules kRules;

    /// What was loaded, or else what the scene holds; null if that is no `T`.
    template <class T>
    T* GetAsset() const {
        return (m_AssetInstance ? m_AssetInstance : asset).template As<T>();
    }

    const Type& AssetType() const;
    bool IsValid() const { return asset || prefab || !bundleName.empty(); }
    /// Whether both name the same thing.
    bool operator==(const DS_VirtualAsset& other) const;
    std::string ToString() const;

    /// Ends a load, as failed for null. A clone that comes too late is destroyed.
    void OnLoadOrInstance(Object* object);
    /// Releases it now, whoever still asks for it.
    void UnInit() { ForceUnload(); }

    Ref<Object> asset;
    Ref<SceneObject> prefab;
    bool gpuInstance = false;  ///< For the baking tool.
    bool needCreate = false;   ///< The result is a clone.
    std::string assetName;
    std::string bundleName;
    DS_AssetType assetType = DS_AssetType::GAMEOBJECT;

    int LoadWeight = 0;

private:
    friend class DS_AssetLoadAdapter;

    enum Step : int8_t { kRequest, kAwaitResult };
    static const OperationStep kLoadSteps[];
    static const OperationStep kUnloadSteps[];

    int8_t Request();
    int8_t AwaitResult();
    int8_t Release();

    Ref<Object> m_AssetInstance;
    // At most one is set, and only while the loader counts this record as a holder.
    std::shared_ptr<GP_Instance> m_InstanceKeeper;
    std::shared_ptr<GP_Asset> m_AssetKeeper;
};

}  // namespace noxa
