/*
 * Carries actions from other threads to the main thread through a locked list. QueueOnMainThread
 * appends to it, even before a dispatcher exists, and the component's Update takes the whole list
 * and runs it. Initialize creates the component, whose OnCreate registers it as the instance.
 */
#include "resources/scheduling/main_thread_queue.h"

#include "engine/core/log.h"
#include "engine/core/service.h"
#include "engine/scene/application.h"
#include "engine/scene/scene_object.h"

namespace noxa {
namespace {

/// Apart from the component, which other threads must not touch.
struct Dispatch {
    // The lock covers only the swap, so a running action can queue another without deadlocking on
    // this mutex.
    std::vector<std::function<void()>> TakePending() {
        const std::lock_guard lock(mutex);
        return std::exchange(pending, {});
    }

    bool isInitialized = false;
    Ref<MainThreadQueue> instance;
    std::mutex mutex;
    std::vector<std::function<void()>> pending;
};

}  // namespace

void MainThreadQueue::Initialize() {
    if (Service<Dispatch>().isInitialized || !Application::IsPlaying()) return;
    SceneObject& object = SceneObject::Create("MainThreadQueue");
    object.AddComponent<MainThreadQueue>();
    object.KeepAcrossScenes();
}

MainThreadQueue* MainThreadQueue::ins() {
    Initialize();
    return Service<Dispatch>().instance.Get();
}

void MainThreadQueue::QueueOnMainThread(std::function<void()> action) {
    Dispatch& dispatch = Service<Dispatch>();
    const std::lock_guard lock(dispatch.mutex);
    dispatch.pending.push_back(std::move(action));
}

void MainThreadQueue::OnCreate() {
    Service<Dispatch>().instance = this;
    Service<Dispatch>().isInitialized = true;
}

void MainThreadQueue::OnDisable() {
    // Only the registered component clears the reference, and isInitialized stays true, so
    // Initialize makes no replacement.
    if (Ref<MainThreadQueue>& instance = Service<Dispatch>().instance; instance == this) instance = nullptr;
}

void MainThreadQueue::Update() {
    for (const auto& action : Service<Dispatch>().TakePending()) RunLogged(action, "MainThreadQueue");
}

}  // namespace noxa
