#pragma once

#include <map>

#include "engine/reflect/event.h"
#include "engine/scene/scene_object.h"
#include "framework/lua/lua_behaviour.h"

namespace noxa {

/// One control's binding. Its listeners read the handlers from here, so a new handler needs no new listener.
struct BindEventData {
    /// Takes the listeners off the control, if that is still there, and forgets everything.
    void Clear();

    Ref<Component> control;
    Function m_LuaFunc1;
    Function m_LuaFunc2;
    Value m_Param;
    /// Each takes one listener off the control.
    std::vector<std::function<void()>> removers;
};

/// The bindings of one kind that a behaviour has made. Binders and their records come from the object pool.
class UIEventBinder {
public:
    static std::shared_ptr<UIEventBinder> Get(LuaBehaviour::Binding kind);
    /// Removes every binding, and leaves the caller's variable empty.
    static void Release(std::shared_ptr<UIEventBinder>& binder);

    /// Both do nothing for an object without the control of this kind.
    void BindEvent(SceneObject& object, Function firstHandler, Function secondHandler, Value param);
    void RemoveEvent(SceneObject& object);
    void RemoveEvents();

private:
    LuaBehaviour::Binding m_Kind{};
    std::map<Ref<SceneObject>, std::shared_ptr<BindEventData>> m_BindDataCatch;
};

}  // namespace noxa
