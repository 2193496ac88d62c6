#pragma once

#include "engine/reflect/function.h"
#include "engine/scene/component.h"

namespace noxa {

class Collider;

/// Calls the handlers that a script has set on its own events. Each gets the transform, then the frame's or the
/// step's length or the other collider if the event has one, then the three custom values.
class LuaComponent final : public Component {
public:
    static void Describe(TypeBuilder<LuaComponent>& type);

    Function LuaAwakeFunc;
    Function LuaStartFunc;
    Function LuaUpdateFunc;
    Function LuaFixedUpdateFunc;
    Function LuaOnTriggerEnterFunc;
    Function LuaOnTriggerExitFunc;
    Function LuaOnEnableFunc;
    Function LuaOnDisableFunc;
    int CustomType = 0;
    int CustomValue = 0;
    std::string CustomString;

private:
    void OnCreate() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void FixedUpdate() override;
    void Update() override;
    void OnTriggerEnter(Collider& other);
    void OnTriggerExit(Collider& other);

    template <class... Args>
    void Call(const Function& handler, Args&&... args);
};

}  // namespace noxa
