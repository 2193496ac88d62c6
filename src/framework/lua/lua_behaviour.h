#pragma once

#include "framework/facade/view.h"
#include "framework/lua/lua_script_mgr.h"

namespace noxa {

class Canvas;
class UIEventBinder;

/// The component through which a panel's script hears its controls, and which keeps the panel's canvas in order.
///
/// Scripts bind with `AddClick(objectOrChildPath, handler[, param])` and its siblings, and unbind with
/// `DelClick(object)`; docs/framework.md lists them. Binding a control again replaces its handler.
class LuaBehaviour : public View {
public:
    /// The kinds of binding, in the order in which they are released.
    enum class Binding {
        Button,
        Toggle,
        TouchInArea,
        ScrollView,
        Slider,
        InputFieldEndEdit,
        DropDown,
        Item,
        InputFieldValueChanged,
        TextInputFieldEndEdit,
        TextInputFieldValueChanged,
        Count,
    };

    static void Describe(TypeBuilder<LuaBehaviour>& type);

    /// Calls the function of the Lua table that is named like this object, or of the given table, once `initialize`
    /// is set. Until then the call is dropped.
    LuaResults CallMethod(std::string_view func, Varargs args = {});
    LuaResults CallMethodByTableName(std::string_view tableName, std::string_view func, Varargs args = {});

    /// Tells the scripts, through the network's event queue, that the player is active.
    static void UIOperEvent();

    /// Both do nothing for an object without such a control. Only an item has a use for the second handler.
    void Bind(Binding kind, SceneObject* control, Function handler, Function secondHandler = {}, Value param = {});
    void Unbind(Binding kind, SceneObject* control);

    /// Set for the rest of the application by `GameManager::SetInitialized`.
    static bool Initialized();
    static void SetInitialized(bool initialized);

    /// The panel manager sets these two.
    Ref<Canvas> canvas;
    int distanceBase = 0;
    /// The canvas's place among its siblings when it was last sorted.
    int lastSiblingIndex = -1;

protected:
    /// Runs when the component is destroyed.
    virtual void ReleaseBinders();

private:
    void Update() override;
    void OnDestroy() final { ReleaseBinders(); }
    void Dispose() final;

    std::array<std::shared_ptr<UIEventBinder>, static_cast<size_t>(Binding::Count)> m_Binders;
};

}  // namespace noxa
