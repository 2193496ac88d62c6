#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/task.h"
#include "engine/scene/scene_object.h"
#include "resources/loader/callback.h"
#include "resources/scheduling/awaitables.h"

namespace noxa {

enum class LoadState { Unload, Unloading, Loaded, Doloading, Error };
void Describe(TypeBuilder<LoadState>& type);

class GP_Instance;
template <>
void GP_Task<GP_Instance>::Describe(TypeBuilder<GP_Task<GP_Instance>>& type);

/// The handle of one clone of a template from a bundle. The clone comes inactive, under the template's exact name.
/// Cloning and destroying happen in `Update`, and awaiting the handle ends when no change is pending.
///
/// A handle whose clone is destroyed from outside releases itself. One that ends in `Error` stays there. A released
/// handle is reused only once nobody holds it any more. Main thread only.
class GP_Instance final : public GP_Task<GP_Instance> {
public:
    using Handle = std::shared_ptr<GP_Instance>;
    /// A pending change of state.
    class Request;

    static void Describe(TypeBuilder<GP_Instance>& type);

    /// Each call gives a handle of its own. The key is "asset@bundle".
    static Handle DoInstance(const std::string& assetKey, bool asyncRequest, int weight = 0, bool ignoreCache = false);
    /// The name's type is a parameter so that a literal is not taken for the flag of the form above.
    template <std::convertible_to<std::string> Name>
    static Handle DoInstance(const std::string& bundleName, const Name& assetName, bool asyncRequest, int weight = 0,
                             bool ignoreCache = false) {
        return DoInstance(KeyOf(bundleName, assetName), asyncRequest, weight, ignoreCache);
    }
    /// A fresh handle from the pool: no holder, nothing loaded, no request. The key does not pick it, so every call
    /// gives a handle of its own, which is not in `assetList` until `DoInstance` puts it there.
    static Handle Find(const std::string& assetKey);
    /// Destroys the clone, or keeps it from being made, and lets go of the template. Null is ignored, and so is a
    /// handle without holders.
    static void UnInstance(const Handle& instance);
    /// The handles in use, oldest first.
    static const std::vector<Handle>& assetList();

    static Task<> InitAsync() { return {}; }
    /// Waits until no change is pending.
    static Task<> ResetAsync();
    static void Update();

    /// The listener is called once: when the pending change ends, however it ends, or now if there is none. Null is
    /// ignored.
    void AddCompletedListener(std::shared_ptr<GP_CallBack> listener);
    bool IsCompleted() override { return !request; }
    /// The clone; null before it is made and after it is gone.
    SceneObject* GetSceneObject() const { return weakReference.Get(); }
    /// Forgets the clone without destroying it, and takes the handle out of use.
    void Release();

    int reference = 0;
    LoadState curState = LoadState::Unload;
    Ref<SceneObject> weakReference;
    std::shared_ptr<Request> request;
    std::string assetKey;

private:
    static std::string KeyOf(const std::string& bundleName, const std::string& assetName);
    void BeginRequest();

    /// The very handle that was referenced: after a reset of the loader, the key stands for another.
    std::shared_ptr<GP_Asset> m_Template;
};

}  // namespace noxa
