/*
 * Passes load, instance and release requests to the loader and delivers results in one of two
 * ways. In asynchronous mode a request wraps its callback in a listener and hands that to the
 * asset or instance; otherwise the callback runs directly, before the method returns. Errors of a
 * callback are logged by a listener, but reach the caller on the direct path. The download queries
 * map a name to a bundle item and then look at the requests of that bundle and its dependencies.
 */
#include "framework/assets/resource_manager.h"

#include "engine/gfx/resources/texture.h"
#include "resources/base/loader_settings.h"
#include "resources/download/download_package.h"
#include "resources/loader/bundles.h"

namespace noxa {
namespace {

// A bundle without a download request counts as present, just like one whose request is done.
bool IsPending(const GP_Bundles::Handle& bundle) {
    return bundle->backDownloadRequest && !bundle->backDownloadRequest->IsDone();
}

bool WaitsForDownload(const GP_Bundles::BundleItem& item) {
    const GP_Bundles::Handle bundle = GP_Bundles::FindBundle(item);
    // One pending dependency is enough: a finished bundle with two dependencies, one of them still
    // downloading, gives true.
    return IsPending(bundle) || std::ranges::any_of(bundle->dependencies, IsPending);
}

}  // namespace

/// Hands the instance's handle, not its object, to the manager's `CreateCallBack`.
class ResourceManager::OnCreateCallBack final : public GP_CallBack {
public:
    static std::shared_ptr<OnCreateCallBack> Create(Function luaFunction) {
        auto listener = GP_CallBack::Create<OnCreateCallBack>();
        listener->function = std::move(luaFunction);
        return listener;
    }

    void Invoke(GP_Instance& instance) override {
        try {
            // The shared handle lets the function keep the instance beyond this call, which the
            // bare reference would not.
            function(std::static_pointer_cast<GP_Instance>(instance.shared_from_this()));
        } catch (const std::exception& error) {
            Log::Error("ResourceManager.CreateCallBack failed: {0}", error.what());
        }
        // Comes last and outside the try block, so the listener is given back even after the
        // function threw a standard exception, and is not touched afterwards.
        Release(*this);
    }

private:
    Function function;
};

void ResourceManager::Describe(TypeBuilder<ResourceManager>& type) {
    using Text = const std::string&;
    // Lambdas choose the overload here, since the plain address of an overloaded method would be
    // ambiguous.
    type.Method(
            "CreateSceneObject",
            [](ResourceManager& self, Text bundle, Text asset) { return self.CreateSceneObject(bundle, asset); },
            Scripted)
        .Method(
            "CreateSceneObject",
            [](ResourceManager& self, Text bundle, Text asset, Function onDone) {
                return self.CreateSceneObject(bundle, asset, std::move(onDone));
            },
            Scripted)
        .Method("ReleaseSceneObject", &ResourceManager::ReleaseSceneObject, Scripted)
        .Method("IfDownloading", &ResourceManager::IfDownloading, Scripted)
        .Method("IfInPack", &ResourceManager::IfInPack, Scripted)
        .Method("DoloadTexture", &ResourceManager::DoloadTexture, Scripted)
        .Static("RemapSceneName", &RemapSceneName, Scripted)
        .Field("CreateCallBack", &ResourceManager::CreateCallBack, Scripted)
        .StaticProperty("AssetBundleSimulateMode", &AssetBundleSimulateMode, Scripted);
}

bool ResourceManager::DefaultAsyncMode() {
    return LoaderSettings::Get().AssetBundleAsyncMode;
}

bool ResourceManager::AssetBundleSimulateMode() {
    return LoaderSettings::Get().SimulateMode;
}

GP_Assets::Handle ResourceManager::DoloadAsset(const std::string& bundlePath, const std::string& assetPath,
                                               const Type& assetType, AssetAction callBack, Value param, int weight) {
    // Read once, so that the load and the way its result is delivered follow the same mode.
    const bool async = DefaultAsyncMode();
    auto asset = GP_Assets::Doload(bundlePath, assetPath, &assetType, async, weight);
    if (callBack && async) {
        asset->AddCompletedListener(LoadAssetCallBack::Create(std::move(callBack), std::move(param)));
    } else if (callBack) {
        callBack(asset->GetAsset(), param);
    }
    return asset;
}

void ResourceManager::DoloadTexture(const std::string& bundlePath, const std::string& assetPath, Function luaFunction) {
    // Loaded without a callback, because the script function goes to the listener's other `Create`
    // below.
    const auto asset = DoloadAsset<Texture>(bundlePath, assetPath);
    if (DefaultAsyncMode()) {
        asset->AddCompletedListener(LoadAssetCallBack::Create(std::move(luaFunction)));
    } else {
        luaFunction(asset->GetAsset());
    }
}

void ResourceManager::UnloadAsset(const std::string& bundlePath, const std::string& assetPath) {
    GP_Assets::Unload(bundlePath, assetPath);
}

GP_Instance::Handle ResourceManager::InstanceAsset(const std::string& bundlePath, const std::string& assetPath,
                                                   InstanceAction callBack, Value param, int weight) {
    const bool async = DefaultAsyncMode();
    auto instance = GP_Instance::DoInstance(bundlePath, assetPath, async, weight);
    if (async) {
        instance->AddCompletedListener(InstanceAssetCallBack::Create(std::move(callBack), std::move(param)));
    } else if (callBack) {
        callBack(instance->GetSceneObject(), param);
    }
    return instance;
}

GP_Instance::Handle ResourceManager::InstanceAsset(const std::string& bundlePath, const std::string& assetPath,
                                                   int& serial, SerialInstanceAction callBack, Value param,
                                                   int weight) {
    const bool async = DefaultAsyncMode();
    auto instance = GP_Instance::DoInstance(bundlePath, assetPath, async, weight);
    if (async) {
        const auto listener = InstanceAssetCallBack::Create(std::move(callBack), std::move(param));
        instance->AddCompletedListener(listener);
        // The serial belongs to the listener, so it is known only after that was created; the
        // caller can compare it with the number that the callback gets.
        serial = listener->Serial();
    } else {
        // Set before the callback runs, so code inside it already sees the 0 that it is also
        // passed.
        serial = 0;
        if (callBack) callBack(instance->GetSceneObject(), 0, param);
    }
    return instance;
}

void ResourceManager::UninstanceAsset(const GP_Instance::Handle& instance, const InstanceAction& callBack,
                                      const Value& param) {
    // The release comes first, and the callback then gets null in place of the object.
    GP_Instance::UnInstance(instance);
    if (callBack) callBack(nullptr, param);
}

GP_Instance::Handle ResourceManager::CreateSceneObject(const std::string& bundleName, const std::string& assetName) {
    const bool async = DefaultAsyncMode();
    auto instance = GP_Instance::DoInstance(bundleName, assetName, async);
    if (async) {
        // The listener takes a copy of the function, so assigning the field later affects new
        // requests but not those that are waiting.
        instance->AddCompletedListener(OnCreateCallBack::Create(CreateCallBack));
    } else {
        CreateCallBack(instance);
    }
    return instance;
}

int ResourceManager::CreateSceneObject(const std::string& bundlePath, const std::string& assetPath,
                                       Function luaFunction) {
    const bool async = DefaultAsyncMode();
    const auto instance = GP_Instance::DoInstance(bundlePath, assetPath, async);
    if (!async) {
        // Without a listener there is no serial, so the function and the caller both get 0.
        luaFunction(instance->GetSceneObject(), 0);
        return 0;
    }
    const auto listener = InstanceAssetCallBack::Create(std::move(luaFunction));
    instance->AddCompletedListener(listener);
    return listener->Serial();
}

void ResourceManager::ReleaseSceneObject(const GP_Instance::Handle& instance) {
    GP_Instance::UnInstance(instance);
}

bool ResourceManager::IfDownloading(std::string_view bundleName, std::string_view assetPath) {
    if (AssetBundleSimulateMode() || bundleName.empty()) return false;
    return WaitsForDownload(GP_Bundles::Remap(bundleName, assetPath));
}

bool ResourceManager::IfInPack(std::string_view bundleName, std::string_view assetPath) {
    // Tested before the name, so in simulation mode even an empty bundle name counts as present.
    if (AssetBundleSimulateMode()) return true;
    if (bundleName.empty()) return false;
    const auto& item = GP_Bundles::Remap(bundleName, assetPath);
    // An item that is not valid answers false at once, without a search for its bundle.
    return item.IsValid() && !WaitsForDownload(item);
}

bool ResourceManager::IsSceneInAssetBundle(std::string_view bundlePath, std::string_view levelName) {
    return !AssetBundleSimulateMode() && GP_Bundles::HasBundle(bundlePath, levelName);
}

}  // namespace noxa
