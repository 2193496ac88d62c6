/*
 * Loads an animation controller by bundle and asset name and puts it on an animator once the load
 * has completed. The work hangs on the asset's handle: one listener sets the controller, and a
 * second one, if the script gave a callback, passes the result on. `Create` makes the one
 * instance, which the `Current` service holds, and loads are given back by the same two names.
 */
#include "world/actors/animator_controller_manager.h"

#include "engine/anim/animator.h"
#include "engine/core/service.h"
#include "framework/assets/resource_manager.h"
#include "framework/lua/lua_helper.h"

namespace noxa {
namespace {

struct Current {
    Ref<AS_AnimatorControllerManager> manager;
};

// Throws where there is no manager, so callers can use the result without a test.
ResourceManager& AssetFront() {
    if (ResourceManager* front = LuaHelper::GetResManager()) return *front;
    throw Error("There is no resource manager to load animation controllers with");
}

}  // namespace

void AS_AnimatorControllerManager::Describe(TypeBuilder<AS_AnimatorControllerManager>& type) {
    using Self = AS_AnimatorControllerManager;
    // `Clear` can be called but does nothing; loads are given back one at a time through
    // `ReleaseAnimatorController`.
    type.Static("Create", &Self::Create, Scripted)
        .StaticProperty("Instance", &Self::Instance, Scripted)
        .Method("DoLoadAnimatorController", &Self::DoLoadAnimatorController, Scripted).Defaults(nullptr, nullptr)
        .Method("ReleaseAnimatorController", &Self::ReleaseAnimatorController, Scripted)
        .Method("Clear", [](Self&) {}, Scripted);
}

void AS_AnimatorControllerManager::Create() {
    if (Instance()) return;
    SceneObject& object = SceneObject::Create("AS_AnimatorControllerManager");
    object.KeepAcrossScenes();
    Service<Current>().manager = object.AddComponent<AS_AnimatorControllerManager>();
}

Ref<AS_AnimatorControllerManager> AS_AnimatorControllerManager::Instance() {
    return Service<Current>().manager;
}

void AS_AnimatorControllerManager::DoLoadAnimatorController(Ref<Animator> animator, const std::string& bundleName,
                                                            const std::string& assetName, Function callBack, Value param) {
    // Nothing is loaded in this case, and the callback is not called either.
    if (!animator) return Log::Error("[CS] DoLoadAnimatorController animator can not be null");

    const GP_Assets::Handle asset = AssetFront().DoloadAsset<AnimatorController>(bundleName, assetName);
    // The animator is tested again here because it may be destroyed while the load runs. A result
    // that is null or of another type fails the cast and leaves the present controller in place.
    // This listener is added ahead of the script's, which expects to find the controller set.
    asset->AddCompletedListener(LoadAssetCallBack::Create(LoadAssetCallBack::Action([animator](Object* loaded, const Value&) {
        if (auto* controller = dynamic_cast<AnimatorController*>(loaded); controller && animator) animator->SetController(controller);
    })));
    if (callBack) asset->AddCompletedListener(LoadAssetCallBack::Create(std::move(callBack), std::move(param)));
    // A synchronous load has no further step of its own in which the listeners would run.
    if (!ResourceManager::DefaultAsyncMode() && asset->IsDone()) asset->SendMessageToAllListeners();
}

void AS_AnimatorControllerManager::ReleaseAnimatorController(const std::string& bundleName, const std::string& assetName) {
    AssetFront().UnloadAsset(bundleName, assetName);
}

}  // namespace noxa
