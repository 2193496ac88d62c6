#pragma once

#include <deque>
#include <memory>
#include <string>

#include "engine/core/task.h"
#include "engine/reflect/type_builder.h"
#include "resources/loader/callback.h"
#include "resources/scheduling/awaitables.h"

namespace noxa {

class Bundle;

/// The one handle of an asset of a bundle, with the count of its holders. A load ends `Loaded` however it went: with
/// the error of a bundle that did not open, or without an error and without an asset for a missing name or another
/// type.
class GP_Asset final : public GP_YieldInstruction {
public:
    enum class EnumLoadState { Unload, Loading, Loaded };

    EnumLoadState LoadState() const { return m_LoadState; }
    bool IsDone() override { return m_LoadState != EnumLoadState::Loading; }
    /// Null unless it is loaded. It lives until its bundle closes.
    Object* GetAsset() const { return m_Asset.Get(); }
    template <class T>
    T* GetAsset() const {
        return m_Asset.As<T>();
    }
    /// The bundle that it holds; null while it is unloaded.
    const std::shared_ptr<GP_Bundle>& Request() const { return m_Request; }
    /// False once a reset of the loader has left this handle behind.
    bool IsFiled() const { return m_Filed; }

    /// Never calls at once, even if the asset is there: listeners run, oldest first, when the handle next finishes a
    /// step, and every asynchronous request gives it one. Null is ignored.
    void AddCompletedListener(std::shared_ptr<GP_CallBack> listener);
    /// Calls the oldest listener, and answers whether there was one.
    bool StepSendMessageToListener();
    void SendMessageToAllListeners();

    void Retain() { ++References; }
    /// With the last holder gone it unloads in the next step, after a load in flight has told its listeners.
    void Release();

    /// Starts a load unless there is one. It counts no holder.
    void Doload(std::string_view bundleName, bool asyncRequest, int weight = 0, bool ignoreCache = false);
    /// One step; true while the load goes on.
    bool MoveNext() override;
    /// Forgets the asset and lets go of its bundle.
    void Unload();

    int References = 0;
    std::string AssetName;
    std::string RemapName;
    /// Fixed by the first request.
    const Type* AssetType = &TypeOf<Object>();

private:
    friend class GP_Assets;

    /// Null, with the error recorded, if the bundle is not open.
    Bundle* OpenBundle();
    /// False if a bundle cannot be had at once.
    bool LoadNow();
    bool StepAssetRequest();

    EnumLoadState m_LoadState = EnumLoadState::Unload;
    bool m_InUpdating = false;
    bool m_Filed = false;
    std::shared_ptr<GP_Bundle> m_Request;
    Task<Ref<Object>> m_AssetRequest;
    Ref<Object> m_Asset;
    std::deque<std::shared_ptr<GP_CallBack>> m_Listeners;
};

/// Hands out the asset handles. An asset is named by its bundle and its own name, or by the key "asset@bundle".
/// Main thread only.
class GP_Assets {
public:
    using Handle = std::shared_ptr<GP_Asset>;

    static Task<> InitializeAsync() { return {}; }
    /// Waits until no handle is in motion, then forgets them all: later requests get new ones.
    static Task<> ResetAsync();
    static void Update();

    /// Adds a holder, who gives the asset back with `Unload`. A null type takes any object. `weight` is the priority
    /// of a download that the bundle waits for. Without `asyncRequest` the asset is there when the call returns,
    /// unless it or a bundle that it needs is already on its way.
    static Handle Doload(const std::string& bundleName, const std::string& assetName, const Type* type,
                         bool asyncRequest, int weight = 0, bool ignoreCache = false);
    template <class T>
    static Handle Doload(std::string_view assetKey, bool asyncRequest, int weight = 0, bool ignoreCache = false) {
        return DoloadByKey(assetKey, TypeOf<T>(), asyncRequest, weight, ignoreCache);
    }
    /// The name's type is a parameter so that a literal is not taken for the flag of the form above.
    template <class T, std::convertible_to<std::string> Name>
    static Handle Doload(const std::string& bundlePath, const Name& assetPath, bool asyncRequest, int weight = 0) {
        return Doload(bundlePath, assetPath, &TypeOf<T>(), asyncRequest, weight);
    }

    /// Each takes one holder away. An unknown asset is ignored.
    static void Unload(const Handle& asset);
    static void Unload(const std::string& bundlePath, const std::string& assetPath);
    static void Unload(std::string_view assetKey);

    /// The handle of an asset, made on first use; it counts no holder.
    static Handle FindAsset(const std::string& bundleName, const std::string& assetName, const Type* type);
    static void AddToUpdateList(const Handle& asset);

private:
    static Handle DoloadByKey(std::string_view assetKey, const Type& type, bool asyncRequest, int weight,
                              bool ignoreCache);
};

}  // namespace noxa
