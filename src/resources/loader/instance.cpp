/*
 * Makes clones of scene objects from assets and takes them back. DoInstance hands out a new handle
 * with a pending request, and Update steps that request: it loads the template through GP_Assets,
 * clones it, tells the listeners and detaches. UnInstance turns a pending request towards
 * unloading or begins a new one, which destroys the clone before it gives back the template. While
 * a clone lives, its handle keeps the hold on the template. Nothing is loaded or destroyed inside
 * DoInstance or UnInstance, so Update has to run regularly.
 */
#include "resources/loader/instance.h"

#include "engine/core/log.h"
#include "engine/core/pool.h"
#include "engine/reflect/function.h"
#include "engine/scene/template.h"
#include "resources/loader/assets.h"
#include "resources/loader/performance.h"
#include "resources/scheduling/cached_awaiters.h"

namespace noxa {

// The pending work of one handle: the state it should reach, how to load, and who wants to know.
// Later calls change the same request instead of queuing another.
class GP_Instance::Request {
public:
    void Set(LoadState state, const std::string& key, bool async, int weight, bool ignoreCache) {
        m_NewState = state;
        // The first key stays, so TurnToUnload can pass an empty one and the listeners' log lines
        // still name the asset.
        if (m_AssetKey.empty()) m_AssetKey = key;
        // Starts as true, and one synchronous call makes it false for the rest of the request; a
        // later asynchronous call cannot undo that.
        m_AsyncMode = m_AsyncMode && async;
        m_Weight = std::max(m_Weight, weight);
        m_IgnoreCache = ignoreCache;
    }
    void TurnToUnload() { Set(LoadState::Unload, {}, true, 0, false); }

    void AddCallBack(std::shared_ptr<GP_CallBack> listener) { m_Listeners.push_back(std::move(listener)); }

    /// One step; true while there is work left.
    bool Update() {
        if (!IsSettled()) {
            // A load turned around halfway comes here too, and Unload then gives back the template
            // even if it is still loading.
            if (m_NewState != LoadState::Loaded) {
                Unload();
            } else if (!StepLoad()) {
                return true;
            }
        }
        // Listeners hear of every ending, an error or an unloading as well as a load, and have to
        // look at the handle's state.
        InvokeCallBacks();
        // A listener may have turned the request around.
        return !IsSettled();
    }

    /// Ends the request and gives up its handle.
    Handle Clear() {
        // The handle may have dropped this request in its own Release, so its pointer is cleared
        // only if it still leads here.
        if (target->request.get() == this) target->request = nullptr;
        // A handle that ended unloaded leaves the list of instances here; a loaded one stays on
        // it.
        if (target->curState == LoadState::Unload) target->Release();
        // Resets every field to its default, so the pool gets back an empty request with no key or
        // listeners.
        return std::exchange(*this, {}).target;
    }

    Handle target;

private:
    // An error settles the request as well, or a failed load would be stepped again in every pass.
    bool IsSettled() const { return target->curState == LoadState::Error || target->curState == m_NewState; }

    /// Answers whether the load has ended.
    bool StepLoad() {
        // Only the first step asks for the template, so the handle counts as one holder of it
        // however long the load takes.
        if (!target->m_Template) {
            target->m_Template = GP_Assets::Doload<SceneObject>(m_AssetKey, m_AsyncMode, m_Weight, m_IgnoreCache);
            target->curState = LoadState::Doloading;
        }
        // The time slice is asked for only once the template is there. If it is used up, the
        // cloning waits for a later step.
        if (!target->m_Template->IsDone() || !GP_Performance::CheckTimeSlice()) return false;

        const auto* original = target->m_Template->GetAsset<SceneObject>();
        // Without a scene object, because the load failed or the asset has another type, the state
        // becomes Error and nothing is cloned.
        target->curState = original ? LoadState::Loaded : LoadState::Error;
        if (original) Clone(*original);
        return true;
    }

    void Clone(const SceneObject& original) {
        SceneObject& clone = Instantiate(original);
        target->weakReference = clone;
        // The clone may already be gone when Instantiate returns. The handle still counts as
        // loaded, and GP_Instance::Update deals with the destroyed reference.
        if (!clone.IsAlive()) return;
        // Clones are handed over inactive; whoever asked for one has to activate it.
        clone.SetActive(false);
        clone.SetName(original.Name());
    }

    void Unload() {
        if (SceneObject* clone = target->GetSceneObject()) clone->Destroy();
        target->curState = LoadState::Unload;
        // A handle left behind by a reset of GP_Assets is only dropped, since the loader no longer
        // files it.
        if (const auto held = std::exchange(target->m_Template, nullptr); held && held->IsFiled()) held->Release();
    }

    void InvokeCallBacks() {
        // By index, since a listener may add another.
        for (size_t i = 0; i < m_Listeners.size(); ++i) {
            // A copy, since adding a listener may move the elements while this one runs.
            const auto listener = m_Listeners[i];
            RunLogged([&] { listener->Invoke(*target); }, m_AssetKey);
        }
        // Cleared after the loop, which has by then also run the listeners added during it.
        m_Listeners.clear();
    }

    LoadState m_NewState = LoadState::Unload;
    std::string m_AssetKey;
    bool m_AsyncMode = true;
    int m_Weight = 0;
    bool m_IgnoreCache = false;
    std::vector<std::shared_ptr<GP_CallBack>> m_Listeners;
};

namespace {

struct InstanceList {
    /// A pending request and its handle hold each other.
    ~InstanceList() {
        for (const auto& request : updateList) request->target = nullptr;
    }

    std::vector<GP_Instance::Handle> assetList;
    std::vector<std::shared_ptr<GP_Instance::Request>> updateList;
    Pool<GP_Instance> handles;
    Pool<GP_Instance::Request> requests;
};

/// What somebody still holds is left to them, or their late use of it would reach its next owner.
template <class T>
void Recycle(Pool<T>& pool, std::shared_ptr<T> object) {
    // A count of 1 is this parameter alone. With a caller's copy it is 2, and the object is
    // dropped here without going to the pool.
    if (object.use_count() == 1) pool.Release(std::move(object));
}

}  // namespace

void Describe(TypeBuilder<LoadState>& type) {
    type.Constant("Unload", LoadState::Unload)
        .Constant("Unloading", LoadState::Unloading)
        .Constant("Loaded", LoadState::Loaded)
        .Constant("Doloading", LoadState::Doloading)
        .Constant("Error", LoadState::Error);
}

template <>
void GP_Task<GP_Instance>::Describe(TypeBuilder<GP_Task<GP_Instance>>& type) {
    constexpr auto onCompleted = [](GP_Task& task, Callback<> continuation) { task.OnCompleted(continuation); };
    // The task is its own awaiter, so scripts get the same object back.
    constexpr auto getAwaiter = [](GP_Task& task) { return task.SharedAs<GP_Task>(); };
    type.Name("GP_Task_GamePatcher_GP_Instance")
        .Method("GetResult", &GP_Task::GetResult, Scripted)
        .Method("OnCompleted", onCompleted, Scripted)
        .Method("UnsafeOnCompleted", onCompleted, Scripted)
        .Method("Continue", &GP_Task::Continue, Scripted)
        .Method("GetAwaiter", getAwaiter, Scripted)
        .Property("IsCompleted", &GP_Task::IsCompleted, Scripted)
        .Property("IsDone", &GP_Task::IsDone, Scripted);
}

void GP_Instance::Describe(TypeBuilder<GP_Instance>& type) {
    using ByKey = Handle (*)(const std::string&, bool, int, bool);
    // Gives the form with two names a single signature to bind; the cast to ByKey does the same
    // for the form with a key.
    constexpr auto byNames = [](const std::string& bundleName, const std::string& assetName, bool asyncRequest,
                                int weight, bool ignoreCache) {
        return DoInstance(bundleName, assetName, asyncRequest, weight, ignoreCache);
    };
    type.Constructor<>()
        .Static("DoInstance", static_cast<ByKey>(&DoInstance), Scripted)
        .Defaults(0, false)
        .Static("DoInstance", byNames, Scripted)
        .Defaults(0, false)
        .Static("UnInstance", &UnInstance, Scripted)
        .StaticProperty("assetList", &assetList, Scripted)
        .Method("AddCompletedListener", &GP_Instance::AddCompletedListener, Scripted)
        .Method("Release", &GP_Instance::Release, Scripted)
        .Property("SceneObject", &GP_Instance::GetSceneObject, Scripted)
        .Field("reference", &GP_Instance::reference, Scripted)
        .Field("curState", &GP_Instance::curState, Scripted)
        .Field("weakReference", &GP_Instance::weakReference, Scripted)
        .Field("request", &GP_Instance::request, Scripted)
        .Field("assetKey", &GP_Instance::assetKey, Scripted);
}

GP_Instance::Handle GP_Instance::DoInstance(const std::string& assetKey, bool asyncRequest, int weight,
                                            bool ignoreCache) {
    // Each call gets a handle of its own, even for a key already in use, because each handle
    // stands for one clone.
    Handle instance = Find(assetKey);
    instance->reference = 1;
    instance->assetKey = assetKey;
    instance->BeginRequest();
    // Even without asyncRequest the load starts in the next Update; the flag only makes it
    // synchronous there.
    instance->request->Set(LoadState::Loaded, assetKey, asyncRequest, weight, ignoreCache);
    Service<InstanceList>().assetList.push_back(instance);
    return instance;
}

GP_Instance::Handle GP_Instance::Find(const std::string&) {
    return Service<InstanceList>().handles.Get();
}

void GP_Instance::UnInstance(const Handle& instance) {
    // A handle already given up has a count of 0, so giving it back twice does no more.
    if (!instance || instance->reference <= 0) return;
    const bool wasLastHolder = --instance->reference == 0;
    // For a loaded instance the count goes from 1 to 0 and a new request begins; a request still
    // pending is used again.
    if (wasLastHolder && instance->curState != LoadState::Unload && !instance->request) instance->BeginRequest();
    if (instance->request) instance->request->TurnToUnload();
}

const std::vector<GP_Instance::Handle>& GP_Instance::assetList() { return Service<InstanceList>().assetList; }

Task<> GP_Instance::ResetAsync() {
    const auto& updateList = Service<InstanceList>().updateList;
    while (!updateList.empty()) {
        Log::Info("1 {0}", updateList.size());
        co_await WaitForFrames::Create();
    }
}

void GP_Instance::Update() {
    InstanceList& list = Service<InstanceList>();
    for (const Handle& instance : list.assetList) {
        // Something else destroyed the clone, so its holder is taken away here and the template
        // can be given back. UnInstance only queues, so the list being walked does not change.
        if (!instance->request && instance->weakReference.IsDestroyed()) UnInstance(instance);
    }
    for (size_t i = list.updateList.size(); i-- > 0;) {
        // A copy, because listeners may begin requests and so move the list's elements.
        auto request = list.updateList[i];
        if (request->Update()) continue;
        // The list's pointer goes here and the handle's in Clear; Recycle can pool the request
        // only if no other is left.
        list.updateList.erase(list.updateList.begin() + i);
        Recycle(list.handles, request->Clear());
        Recycle(list.requests, std::move(request));
    }
}

void GP_Instance::AddCompletedListener(std::shared_ptr<GP_CallBack> listener) {
    if (!listener) return;
    if (request) {
        request->AddCallBack(std::move(listener));
    } else {
        // With no request pending the listener runs inside this call, whatever state the instance
        // is in.
        listener->Invoke(*this);
    }
}

void GP_Instance::Release() {
    // Keeps the handle alive while it is erased from the list, which may hold the last other
    // pointer to it.
    const Handle self = SharedAs<GP_Instance>();
    // The dropped request is still on the update list; it finds the handle unloaded, tells its
    // listeners and ends.
    if (request) std::exchange(request, nullptr)->TurnToUnload();
    // A clone that lives on needs its template's bundle, so only a load without one gives the template back.
    const auto held = std::exchange(m_Template, nullptr);
    if (held && held->IsFiled() && !weakReference) held->Release();
    reference = 0;
    curState = LoadState::Unload;
    // Cleared only after the test above, which needs to know whether there is a clone.
    weakReference = nullptr;
    assetKey.clear();
    std::erase(Service<InstanceList>().assetList, self);
}

std::string GP_Instance::KeyOf(const std::string& bundleName, const std::string& assetName) {
    // "props" and "tree" give "tree@props", the form that GP_Assets splits again; if either name
    // is empty, so is the key.
    return bundleName.empty() || assetName.empty() ? std::string() : assetName + "@" + bundleName;
}

void GP_Instance::BeginRequest() {
    InstanceList& list = Service<InstanceList>();
    // The handle and the update list share the request, and the request points back at its handle
    // until Clear parts them.
    request = list.updateList.emplace_back(list.requests.Get());
    request->target = SharedAs<GP_Instance>();
}

}  // namespace noxa
