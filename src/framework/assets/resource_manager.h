#pragma once

#include "framework/assets/load_callbacks.h"
#include "framework/startup/base_manager.h"
#include "resources/loader/assets.h"
#include "resources/loader/instance.h"

namespace noxa {

/// The way of game code and scripts to the loader. It keeps nothing: a returned handle is the caller's reference.
///
/// A callback runs when the load ends, with null if it failed; it may outlive the caller, so capture a `Ref`. With the
/// loader's asynchronous mode off it runs inside the call, where an instance has no object yet.
///
/// There are two: the singleton, and the facade's on "GameManager". They differ only in their `CreateCallBack`.
class ResourceManager final : public BaseManager<ResourceManager> {
public:
    class OnCreateCallBack;
    using AssetAction = LoadAssetCallBack::Action;
    using InstanceAction = InstanceAssetCallBack::Action;
    using SerialInstanceAction = InstanceAssetCallBack::SerialAction;

    static void Describe(TypeBuilder<ResourceManager>& type);

    static bool DefaultAsyncMode();
    static bool AssetBundleSimulateMode();
    static std::string RemapSceneName(std::string sceneName) { return sceneName; }

    /// Give the asset back with `UnloadAsset`.
    GP_Assets::Handle DoloadAsset(const std::string& bundlePath, const std::string& assetPath, const Type& assetType,
                                  AssetAction callBack = {}, Value param = {}, int weight = 0);
    template <class T>
    GP_Assets::Handle DoloadAsset(const std::string& bundlePath, const std::string& assetPath,
                                  AssetAction callBack = {}, Value param = {}, int weight = 0) {
        return DoloadAsset(bundlePath, assetPath, TypeOf<T>(), std::move(callBack), std::move(param), weight);
    }
    void DoloadTexture(const std::string& bundlePath, const std::string& assetPath, Function luaFunction);
    void UnloadAsset(const std::string& bundlePath, const std::string& assetPath);

    /// An inactive clone of a template; give it back with `UninstanceAsset`.
    GP_Instance::Handle InstanceAsset(const std::string& bundlePath, const std::string& assetPath,
                                      InstanceAction callBack = {}, Value param = {}, int weight = 0);
    /// `serial` becomes what the callback is going to get, or 0 if that has run already.
    GP_Instance::Handle InstanceAsset(const std::string& bundlePath, const std::string& assetPath, int& serial,
                                      SerialInstanceAction callBack, Value param = {}, int weight = 0);
    /// The callback runs after the release, without an object.
    void UninstanceAsset(const GP_Instance::Handle& instance, const InstanceAction& callBack = {},
                         const Value& param = {});

    /// For scripts: this form reports the handle to `CreateCallBack`,
    GP_Instance::Handle CreateSceneObject(const std::string& bundleName, const std::string& assetName);
    /// and this one returns the serial that the function is going to get with the object.
    int CreateSceneObject(const std::string& bundlePath, const std::string& assetPath, Function luaFunction);
    void ReleaseSceneObject(const GP_Instance::Handle& instance);

    /// Whether the asset waits for the background download, and whether all that it needs is on the device.
    bool IfDownloading(std::string_view bundleName, std::string_view assetPath);
    bool IfInPack(std::string_view bundleName, std::string_view assetPath);
    bool IsSceneInAssetBundle(std::string_view bundlePath, std::string_view levelName);

    Function CreateCallBack;
};

}  // namespace noxa
