/*
 * Obtains one asset or object for a streamed piece and gives it up again. Request takes it from a
 * bundle, a prefab or a direct reference, and OnLoadOrInstance records the outcome for all three
 * by setting the instance and the state. AwaitResult polls while the state is still LOADING.
 * Release takes back what was created and informs the load adapter.
 */
#include "world/streaming/virtual_asset.h"

#include "engine/gfx/resources/mesh.h"
#include "engine/gfx/resources/texture.h"
#include "engine/gfx/shading/material.h"
#include "engine/scene/template.h"
#include "world/streaming/asset_load_adapter.h"
#include "world/streaming/scene_manager.h"

namespace noxa {
namespace {

std::string NameOr(const ObjectRef& object, const char* fallback) {
    return object ? object.GetObject()->Name() : fallback;
}

}  // namespace

void Describe(TypeBuilder<DS_AssetType>& type) {
    type.Constant("GAMEOBJECT", DS_AssetType::GAMEOBJECT)
        .Constant("TEXTURE2D", DS_AssetType::TEXTURE2D)
        .Constant("MATERIAL", DS_AssetType::MATERIAL)
        .Constant("MESH", DS_AssetType::MESH);
}

void DS_VirtualAsset::Describe(TypeBuilder<DS_VirtualAsset>& type) {
    type.Field("asset", &DS_VirtualAsset::asset, Stored)
        .Field("prefab", &DS_VirtualAsset::prefab, Stored)
        .Field("gpuInstance", &DS_VirtualAsset::gpuInstance, Stored)
        .Field("needCreate", &DS_VirtualAsset::needCreate, Stored)
        .Field("assetName", &DS_VirtualAsset::assetName, Stored)
        .Field("bundleName", &DS_VirtualAsset::bundleName, Stored)
        .Field("assetType", &DS_VirtualAsset::assetType, Stored)
        .Method("ToString", &DS_VirtualAsset::ToString, Scripted);
}

const DS_VirtualAsset::OperationStep DS_VirtualAsset::kLoadSteps[] = {&DS_VirtualAsset::Request,
                                                                      &DS_VirtualAsset::AwaitResult};
const DS_VirtualAsset::OperationStep DS_VirtualAsset::kUnloadSteps[] = {&DS_VirtualAsset::Release};
const DS_VirtualAsset::Rules DS_VirtualAsset::kRules{
    .DoloadSteps = kLoadSteps, .UnloadSteps = kUnloadSteps, .UseRefCountCheck = true, .UseOperationCache = true};

// GAMEOBJECT has no case of its own and falls to the general Object type.
const Type& DS_VirtualAsset::AssetType() const {
    switch (assetType) {
        case DS_AssetType::TEXTURE2D: return TypeOf<Texture2D>();
        case DS_AssetType::MATERIAL: return TypeOf<Material>();
        case DS_AssetType::MESH: return TypeOf<Mesh>();
        default: return TypeOf<Object>();
    }
}

// The load state, the held instance and gpuInstance take no part, so descriptions that differ only
// in these are equal.
bool DS_VirtualAsset::operator==(const DS_VirtualAsset& other) const {
    return asset == other.asset && prefab == other.prefab && needCreate == other.needCreate &&
           assetName == other.assetName && bundleName == other.bundleName && assetType == other.assetType;
}

std::string DS_VirtualAsset::ToString() const {
    return "Asset>>" + (!assetName.empty() ? assetName : prefab ? prefab->Name() : NameOr(asset, ""));
}

void DS_VirtualAsset::OnLoadOrInstance(Object* object) {
    // A result can arrive when the load is no longer under way. A created object would then have
    // no owner, so it is destroyed, unless it is the referenced asset or the instance already
    // held. Without needCreate it is left alone.
    if (m_CurrState != DS_LoadState::LOADING) {
        if (needCreate && object && asset != object && m_AssetInstance != object) object->Destroy();
        return;
    }
    m_AssetInstance = object;
    m_CurrState = object ? DS_LoadState::LOADED : DS_LoadState::FAILED;
    if (!object && DS_SceneManager::DebugMode) {
        Log::Error("DS_VirualAsset >> Asset is null.\tAsset = {0}\tPrefab = {1}\tABPath = {2}\tABName = {3}\tNeedCreate = {4}",
                   NameOr(asset, "null"), NameOr(prefab, "null"), bundleName, assetName, needCreate);
    }
}

int8_t DS_VirtualAsset::Request() {
    // With the frame's budget used up, the step names itself and tries again later.
    if (!DS_SceneManager::DecreaseLoadChance()) return kRequest;

    // Both names are needed for the bundle route; if either is empty, the prefab is tried next,
    // and then the direct reference.
    if (!assetName.empty() && !bundleName.empty()) {
        DS_AssetLoadAdapter::StartLoadOrInstance(*this);
    } else if (prefab) {
        // The clone starts inactive, so a piece can attach and modify it before AwaitLightmaps
        // shows it.
        SceneObject& clone = InstantiateInactive(*prefab);
        clone.SetName(prefab->Name());
        OnLoadOrInstance(&clone);
    } else {
        if (auto* object = asset.As<SceneObject>(); object && needCreate) object->SetActive(true);
        OnLoadOrInstance(asset.Get());
    }
    return kAwaitResult;
}

int8_t DS_VirtualAsset::AwaitResult() {
    if (m_CurrState == DS_LoadState::LOADING) DS_AssetLoadAdapter::Poll(*this);
    // Poll may have settled the state, hence the second look. The step ends with kEnd because
    // OnLoadOrInstance has already set LOADED or FAILED.
    if (m_CurrState == DS_LoadState::LOADING) return kAwaitResult;
    return kEnd;
}

int8_t DS_VirtualAsset::Release() {
    // The field is emptied before anything is destroyed, so nothing finds a dying instance through
    // it.
    if (const Ref<Object> instance = std::exchange(m_AssetInstance, nullptr); instance && needCreate) {
        if (instance != asset) {
            instance->Destroy();
        } else if (auto* object = instance.As<SceneObject>()) {
            // The referenced object belongs to the scene and was not created here, so it is only
            // switched off, the reverse of what Request did.
            object->SetActive(false);
        }
    }
    DS_AssetLoadAdapter::StartUnloadOrUninstance(*this);
    return EndAs(DS_LoadState::UNLOAD);
}

}  // namespace noxa
