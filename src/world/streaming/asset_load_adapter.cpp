/*
 * Carries a streamed asset's load and unload requests to the resource manager and brings the
 * results back. A load leaves a handle in the asset record, in one of two keepers depending on
 * needCreate. The result reaches OnLoadOrInstance through the completion or through Poll, and the
 * unload takes the keepers out again.
 */
#include "world/streaming/asset_load_adapter.h"

#include "engine/core/service.h"
#include "framework/lua/lua_helper.h"
#include "framework/assets/resource_manager.h"
#include "resources/loader/assets.h"
#include "resources/loader/instance.h"
#include "world/streaming/virtual_asset.h"

namespace noxa {
namespace {

struct CachedFront {
    Ref<ResourceManager> manager;
};

}  // namespace

ResourceManager* DS_AssetLoadAdapter::GetResourceManager() {
    Ref<ResourceManager>& manager = Service<CachedFront>().manager;
    // Looked up again on each call for as long as the reference is empty, so a call made too early
    // does not fix the answer at null.
    if (!manager) manager = LuaHelper::GetResManager();
    return manager.Get();
}

void DS_AssetLoadAdapter::StartLoadOrInstance(DS_VirtualAsset& asset) {
    ResourceManager* front = GetResourceManager();
    if (!front) return asset.OnLoadOrInstance(nullptr);

    // The scene, and the record with it, may be gone by then.
    const auto completion = [record = asset.weak_from_this()](Object* object, const Value&) {
        // The weak reference keeps a pending load from prolonging the record's life. A null object
        // is not reported here; that is left to Poll.
        if (const auto alive = record.lock(); alive && object) alive->OnLoadOrInstance(object);
    };
    if (asset.needCreate) {
        asset.m_InstanceKeeper = front->InstanceAsset(asset.bundleName, asset.assetName, completion, {}, asset.LoadWeight);
    } else {
        asset.m_AssetKeeper =
            front->DoloadAsset(asset.bundleName, asset.assetName, asset.AssetType(), completion, {}, asset.LoadWeight);
    }
}

void DS_AssetLoadAdapter::Poll(DS_VirtualAsset& asset) {
    // Unlike the completion, this passes the result on without a null test, so a finished handle
    // that holds nothing is still reported.
    if (asset.m_InstanceKeeper && asset.m_InstanceKeeper->IsCompleted()) {
        asset.OnLoadOrInstance(asset.m_InstanceKeeper->GetSceneObject());
    } else if (asset.m_AssetKeeper && asset.m_AssetKeeper->IsDone()) {
        asset.OnLoadOrInstance(asset.m_AssetKeeper->GetAsset());
    }
}

void DS_AssetLoadAdapter::StartUnloadOrUninstance(DS_VirtualAsset& asset) {
    // Both keepers are emptied before anything is given back, so a second call finds nothing and
    // returns. An instance is returned by its handle, an asset by its names, which is why a flag
    // is enough for the latter.
    const auto instance = std::exchange(asset.m_InstanceKeeper, nullptr);
    const bool holdsAsset = std::exchange(asset.m_AssetKeeper, nullptr) != nullptr;
    if (!instance && !holdsAsset) return;

    // At shut-down the front may go first; the loader then drops everything by itself.
    ResourceManager* front = GetResourceManager();
    if (!front) return;
    if (instance) front->UninstanceAsset(instance);
    if (holdsAsset) front->UnloadAsset(asset.bundleName, asset.assetName);
}

}  // namespace noxa
