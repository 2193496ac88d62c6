#pragma once

#include <functional>

#include "engine/reflect/function.h"
#include "resources/loader/callback.h"

namespace noxa {

class SceneObject;

/// A pooled listener that hands a loaded asset, or null, to host code or to a script. Their errors are logged.
class LoadAssetCallBack final : public GP_CallBack {
public:
    using Action = std::function<void(Object* asset, const Value& param)>;

    static std::shared_ptr<LoadAssetCallBack> Create(Action action, Value param = {});
    /// The function gets the param too, unless that is nil.
    static std::shared_ptr<LoadAssetCallBack> Create(Function luaFunction, Value param = {});

    void Invoke(GP_Asset& asset) override;

private:
    void OnRelease() override;

    Action CsCallBack;
    Function luaCallBack;
};

/// The same for an instance's object.
class InstanceAssetCallBack final : public GP_CallBack {
public:
    using Action = std::function<void(SceneObject* object, const Value& param)>;
    using SerialAction = std::function<void(SceneObject* object, int serial, const Value& param)>;

    static std::shared_ptr<InstanceAssetCallBack> Create(Action callback, Value param);
    static std::shared_ptr<InstanceAssetCallBack> Create(SerialAction callback, Value param);
    /// The function gets the object and the serial.
    static std::shared_ptr<InstanceAssetCallBack> Create(Function luaFunction);

    void Invoke(GP_Instance& instance) override;

private:
    void OnRelease() override;

    Action csCallBack0;
    SerialAction csCallBack1;
    Function luaCallBack;
};

}  // namespace noxa
