/*
 * Forwards a component's life-cycle, frame and trigger events to functions set by a script.
 * Describe offers a setter for each handler and custom value, and every event method ends in Call,
 * which adds the shared arguments. The values are read at the time of the event, so a script may
 * change them between events.
 */
#include "framework/lua/lua_component.h"

#include "engine/core/time.h"
#include "engine/physics/collider.h"
#include "engine/scene/scene_object.h"

namespace noxa {
namespace {

// Makes one setter for each field from its member pointer; storing an empty function switches that
// event off.
template <auto field>
void Store(LuaComponent& self, std::remove_reference_t<decltype(self.*field)> value) {
    self.*field = std::move(value);
}

}  // namespace

void LuaComponent::Describe(TypeBuilder<LuaComponent>& type) {
    type.Method("SetLuaAwakeFunc", &Store<&LuaComponent::LuaAwakeFunc>, Scripted)
        .Method("SetLuaStartFunc", &Store<&LuaComponent::LuaStartFunc>, Scripted)
        .Method("SetLuaUpdateFunc", &Store<&LuaComponent::LuaUpdateFunc>, Scripted)
        .Method("SetLuaFixedUpdateFunc", &Store<&LuaComponent::LuaFixedUpdateFunc>, Scripted)
        .Method("SetLuaOnTriggerEnterFunc", &Store<&LuaComponent::LuaOnTriggerEnterFunc>, Scripted)
        .Method("SetLuaOnTriggerExitFunc", &Store<&LuaComponent::LuaOnTriggerExitFunc>, Scripted)
        .Method("SetLuaOnEnableFunc", &Store<&LuaComponent::LuaOnEnableFunc>, Scripted)
        .Method("SetLuaOnDisableFunc", &Store<&LuaComponent::LuaOnDisableFunc>, Scripted)
        .Method("SetCustomType", &Store<&LuaComponent::CustomType>, Scripted)
        .Method("SetCustomValue", &Store<&LuaComponent::CustomValue>, Scripted)
        .Method("SetCustomString", &Store<&LuaComponent::CustomString>, Scripted)
        .Method("OnTriggerEnter", &LuaComponent::OnTriggerEnter, ByName)
        .Method("OnTriggerExit", &LuaComponent::OnTriggerExit, ByName);
}

template <class... Args>
void LuaComponent::Call(const Function& handler, Args&&... args) {
    // With CustomType 1, CustomValue 2 and CustomString "a", an update handler gets (transform,
    // delta, 1, 2, "a"), while a start handler gets (transform, 1, 2, "a"). An event without a
    // handler does nothing.
    if (handler) handler(GetTransform(), std::forward<Args>(args)..., CustomType, CustomValue, CustomString);
}

void LuaComponent::OnCreate() {
    Call(LuaAwakeFunc);
}

void LuaComponent::Start() {
    Call(LuaStartFunc);
}

void LuaComponent::OnEnable() {
    Call(LuaOnEnableFunc);
}

void LuaComponent::OnDisable() {
    Call(LuaOnDisableFunc);
}

void LuaComponent::FixedUpdate() {
    Call(LuaFixedUpdateFunc, Time::Delta());
}

void LuaComponent::Update() {
    Call(LuaUpdateFunc, Time::Delta());
}

void LuaComponent::OnTriggerEnter(Collider& other) {
    Call(LuaOnTriggerEnterFunc, other);
}

void LuaComponent::OnTriggerExit(Collider& other) {
    Call(LuaOnTriggerExitFunc, other);
}

}  // namespace noxa
