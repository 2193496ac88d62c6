#include "framework/assets/load_callbacks.h"

#include "engine/core/log.h"
#include "engine/scene/scene_object.h"
#include "resources/loader/assets.h"
#include "resources/loader/instance.h"

namespace noxa {
namespace {

template <class Call>
void Guarded(std::string_view what, Call call) {
    try {
        call();
    } catch (const std::exception& error) {
        Log::Error("{0}.Invoke Error! \nException = {1}", what, ErrorText::Of(error).ToString());
    }
}

}  // namespace

std::shared_ptr<LoadAssetCallBack> LoadAssetCallBack::Create(Action action, Value param) {
    auto listener = GP_CallBack::Create<LoadAssetCallBack>();
    listener->CsCallBack = std::move(action);
    listener->param = std::move(param);
    return listener;
}

std::shared_ptr<LoadAssetCallBack> LoadAssetCallBack::Create(Function luaFunction, Value param) {
    auto listener = Create(Action(), std::move(param));
    listener->luaCallBack = std::move(luaFunction);
    return listener;
}

void LoadAssetCallBack::Invoke(GP_Asset& asset) {
    if (CsCallBack) Guarded("[CS] LoadAssetCallBack", [&] { CsCallBack(asset.GetAsset(), param); });
    Guarded("[LUA] LoadAssetCallBack",
            [&] { param.IsNil() ? luaCallBack(asset.GetAsset()) : luaCallBack(asset.GetAsset(), param); });
    Release(*this);
}

void LoadAssetCallBack::OnRelease() {
    GP_CallBack::OnRelease();
    CsCallBack = nullptr;
    luaCallBack.Dispose();
}

std::shared_ptr<InstanceAssetCallBack> InstanceAssetCallBack::Create(Action callback, Value param) {
    auto listener = GP_CallBack::Create<InstanceAssetCallBack>();
    listener->csCallBack0 = std::move(callback);
    listener->param = std::move(param);
    return listener;
}

std::shared_ptr<InstanceAssetCallBack> InstanceAssetCallBack::Create(SerialAction callback, Value param) {
    auto listener = Create(Action(), std::move(param));
    listener->csCallBack1 = std::move(callback);
    return listener;
}

std::shared_ptr<InstanceAssetCallBack> InstanceAssetCallBack::Create(Function luaFunction) {
    auto listener = Create(Action(), {});
    listener->luaCallBack = std::move(luaFunction);
    return listener;
}

void InstanceAssetCallBack::Invoke(GP_Instance& instance) {
    Guarded("[CS] InstanceAssetCallBack", [&] {
        if (csCallBack0) csCallBack0(instance.GetSceneObject(), param);
        if (csCallBack1) csCallBack1(instance.GetSceneObject(), Serial(), param);
        luaCallBack(instance.GetSceneObject(), Serial());
    });
    Release(*this);
}

void InstanceAssetCallBack::OnRelease() {
    GP_CallBack::OnRelease();
    csCallBack0 = nullptr;
    csCallBack1 = nullptr;
    luaCallBack.Dispose();
}

}  // namespace noxa
