/*
 * Keeps one handle for each pair of bundle and asset name, and carries it from request to
 * unloading. A request finds or files the handle, counts a holder and has GP_Bundles open the
 * bundle; a handle that needs more steps goes on the update list. Update has to run repeatedly: it
 * steps each listed handle, tells the listeners once the load has ended, and unloads the asset if
 * no holder is left. Releasing the last holder only lists the handle, so a new request before the
 * next step keeps the asset.
 */
#include "resources/loader/assets.h"

#include "engine/core/log.h"
#include "engine/core/text.h"
#include "resources/base/list_extensions.h"
#include "resources/base/loader_settings.h"
#include "resources/base/patcher_log.h"
#include "resources/loader/bundles.h"
#include "resources/loader/two_key_dictionary.h"
#include "resources/scheduling/cached_awaiters.h"

namespace noxa {
namespace {

struct AssetList {
    GP_TwoKeyDictionary<std::string, std::string, GP_Assets::Handle> allAssets;
    std::vector<GP_Assets::Handle> updateList;
};

}  // namespace

void GP_Asset::AddCompletedListener(std::shared_ptr<GP_CallBack> listener) {
    if (listener) m_Listeners.push_back(std::move(listener));
}

bool GP_Asset::StepSendMessageToListener() {
    if (m_Listeners.empty()) return false;
    // Taken off the queue before the call, so a listener that adds another or steps the queue
    // itself does not meet itself again.
    const auto listener = std::move(m_Listeners.front());
    m_Listeners.pop_front();
    RunLogged([&] { listener->Invoke(*this); }, AssetName);
    return true;
}

void GP_Asset::SendMessageToAllListeners() {
    // A listener may start a new load, and the rest then wait for that.
    while (IsDone() && StepSendMessageToListener()) {
    }
}

void GP_Asset::Release() {
    // Only the change from 1 to 0 lists the handle; one release too many makes it -1, which is
    // just logged.
    if (--References == 0) GP_Assets::AddToUpdateList(SharedAs<GP_Asset>());
    if (References < 0) GP_Debug::LogError("Asset:{0} References = {1}", RemapName, References);
}

void GP_Asset::Doload(std::string_view bundleName, bool asyncRequest, int weight, bool ignoreCache) {
    RemapName = AssetName;
    GP_Debug::RecordAssetBundles(bundleName, AssetName);
    // A handle that is loading or loaded takes no second hold on its bundle, because Unload gives
    // back just one.
    if (m_LoadState != EnumLoadState::Unload) return;

    m_LoadState = EnumLoadState::Loading;
    ClearError();
    // In simulate mode no bundle is asked for: m_Request stays null and the handle ends loaded
    // without an asset.
    if (!LoaderSettings::Get().SimulateMode) {
        m_Request = GP_Bundles::Doload(GP_Bundles::Remap(bundleName, AssetName), asyncRequest, weight, ignoreCache);
        if (asyncRequest || !LoadNow()) return;
    }
    m_LoadState = EnumLoadState::Loaded;
    SendMessageToAllListeners();
}

bool GP_Asset::MoveNext() {
    if (IsDone()) return false;
    // A bundle is done once it is off the bundles' update list, even if it failed, so a failure
    // ends this wait too.
    if (!m_Request->IsDone() || !std::ranges::all_of(m_Request->dependencies, &GP_Bundle::IsDone)) return true;
    if (StepAssetRequest()) return true;
    m_LoadState = EnumLoadState::Loaded;
    return false;
}

void GP_Asset::Unload() {
    m_AssetRequest = {};
    m_Asset = nullptr;
    if (m_Request) GP_Bundles::Unload(std::exchange(m_Request, nullptr));
    m_LoadState = EnumLoadState::Unload;
}

Bundle* GP_Asset::OpenBundle() {
    if (m_Request->IsError()) {
        SetError(*m_Request);
    } else if (!m_Request->AssetBundle) {
        SetCommonError(Format("No AssetBundle or load failed. Path = {0}", m_Request->fullName));
    }
    return m_Request->AssetBundle.Get();
}

bool GP_Asset::LoadNow() {
    // OpenNow also answers true for a bundle that has failed; OpenBundle then records the error.
    if (!m_Request->OpenNow() || !std::ranges::all_of(m_Request->dependencies, &GP_Bundle::OpenNow)) return false;
    if (Bundle* bundle = OpenBundle(); bundle && !bundle->HoldsScene()) {
        m_Asset = bundle->Load(text::ToLower(RemapName), *AssetType);
    }
    return true;
}

bool GP_Asset::StepAssetRequest() {
    if (!m_AssetRequest) {
        Bundle* bundle = OpenBundle();
        if (!bundle || bundle->HoldsScene()) return false;
        m_AssetRequest = bundle->LoadAsync(text::ToLower(RemapName), *AssetType);
        return true;
    }
    if (!m_AssetRequest.IsDone()) return true;
    try {
        // The member is emptied before Result can throw, so the next load does not find the old
        // request.
        m_Asset = std::exchange(m_AssetRequest, {}).Result();
    } catch (const std::exception& error) {
        SetCommonError(ErrorText::Of(error).ToString());
    }
    return false;
}

Task<> GP_Assets::ResetAsync() {
    AssetList& list = Service<AssetList>();
    while (!list.updateList.empty()) {
        Log::Info("2 {0}", list.updateList.size());
        co_await WaitForFrames::Create();
    }
    for (const auto& [bundleName, assets] : list.allAssets) {
        // Holders may keep their handles beyond the reset; the flag tells them that the loader no
        // longer knows these.
        for (const auto& [assetName, asset] : assets) asset->m_Filed = false;
    }
    list.allAssets.clear();
}

void GP_Assets::Update() {
    auto& updateList = Service<AssetList>().updateList;
    // Listeners only ever append, so the indexes that are still to come stay good.
    for (size_t i = updateList.size(); i-- > 0;) {
        // A copy, since a listener's request may grow the list and move its elements.
        const Handle asset = updateList[i];
        if (asset->MoveNext()) continue;
        asset->SendMessageToAllListeners();
        // A listener may have begun a new load; the handle then keeps its place and its flag.
        if (!asset->IsDone()) continue;
        if (asset->References <= 0) asset->Unload();
        asset->m_InUpdating = false;
        ListExtensions::RemoveAtSwapBack(updateList, i);
    }
}

GP_Assets::Handle GP_Assets::Doload(const std::string& bundleName, const std::string& assetName, const Type* type,
                                    bool asyncRequest, int weight, bool ignoreCache) {
    Handle asset = FindAsset(bundleName, assetName, type);
    asset->Retain();
    asset->Doload(bundleName, asyncRequest, weight, ignoreCache);
    // An asynchronous request lists even a loaded handle, so that listeners added after the call
    // are still told.
    if (asyncRequest || !asset->IsDone()) AddToUpdateList(asset);
    return asset;
}

GP_Assets::Handle GP_Assets::DoloadByKey(std::string_view assetKey, const Type& type, bool asyncRequest, int weight,
                                         bool ignoreCache) {
    auto parts = text::Split(assetKey, '@');
    // "tree@props" gives asset "tree" in bundle "props"; a key without "@" is replaced by two
    // empty names.
    if (parts.size() < 2) parts.assign(2, {});
    return Doload(parts[1], parts[0], &type, asyncRequest, weight, ignoreCache);
}

void GP_Assets::Unload(const Handle& asset) {
    if (asset) asset->Release();
}

void GP_Assets::Unload(const std::string& bundlePath, const std::string& assetPath) {
    if (const Handle* asset = Service<AssetList>().allAssets.TryGetValue(bundlePath, assetPath)) Unload(*asset);
}

void GP_Assets::Unload(std::string_view assetKey) {
    if (const auto parts = text::Split(assetKey, '@'); parts.size() == 2) Unload(parts[1], parts[0]);
}

GP_Assets::Handle GP_Assets::FindAsset(const std::string& bundleName, const std::string& assetName, const Type* type) {
    auto& allAssets = Service<AssetList>().allAssets;
    if (const Handle* filed = allAssets.TryGetValue(bundleName, assetName)) return *filed;

    Handle asset = GP_ObjectPool<GP_Asset>::S_Get();
    asset->AssetName = assetName;
    // The type counts only when the handle is made; a later request with another type gets the
    // first one's.
    if (type) asset->AssetType = type;
    asset->m_Filed = true;
    allAssets.Add(bundleName, assetName, asset);
    return asset;
}

void GP_Assets::AddToUpdateList(const Handle& asset) {
    if (!std::exchange(asset->m_InUpdating, true)) Service<AssetList>().updateList.push_back(asset);
}

}  // namespace noxa
