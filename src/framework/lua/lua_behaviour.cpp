/*
 * Turns the scripts' Add and Del calls into bindings on a panel's controls. Describe registers
 * those calls; each finds its object, directly or by child path, and goes through Bind or Unbind
 * to the one binder that the component holds for that kind. Binders come from a pool on first use
 * and go back when the component is destroyed or disposed. Calls into the panel's Lua table pass a
 * flag shared by all components, and Update reports changes of the canvas's place.
 */
#include "framework/lua/lua_behaviour.h"

#include "engine/gui/canvas/canvas.h"
#include "engine/gui/controls/input_field.h"
#include "framework/lua/ui_event_binder.h"
#include "framework/network/network_manager.h"
#include "framework/seams/interface_links.h"
#include "framework/util/util.h"

namespace noxa {
namespace {

using Binding = LuaBehaviour::Binding;

/// Scripts name one kind for both classes of input field.
Binding KindOn(const SceneObject& control, Binding kind) {
    // Bind and Unbind both pass through here, so an SdfInputField bound as InputFieldEndEdit is
    // kept, and later found, in the slot of TextInputFieldEndEdit.
    if (!control.GetComponent<SdfInputField>()) return kind;
    if (kind == Binding::InputFieldEndEdit) return Binding::TextInputFieldEndEdit;
    if (kind == Binding::InputFieldValueChanged) return Binding::TextInputFieldValueChanged;
    return kind;
}

SceneObject* ControlAt(const LuaBehaviour&, const Ref<SceneObject>& object) {
    return object.Get();
}

SceneObject* ControlAt(const LuaBehaviour& panel, const std::string& childPath) {
    return Util::Child(panel.Owner(), childPath);
}

template <Binding kind, class Place>
void Add(LuaBehaviour& self, const Place& place, Function handler, Value param) {
    self.Bind(kind, ControlAt(self, place), std::move(handler), {}, std::move(param));
}

template <class Place>
void AddItem(LuaBehaviour& self, const Place& place, Function onClick, Function onLongPress, Value param) {
    self.Bind(Binding::Item, ControlAt(self, place), std::move(onClick), std::move(onLongPress), std::move(param));
}

template <Binding kind>
void Del(LuaBehaviour& self, const Ref<SceneObject>& object) {
    self.Unbind(kind, object.Get());
}

template <Binding kind>
void DescribeBinding(TypeBuilder<LuaBehaviour>& type, const std::string& name) {
    // For "Click" this makes two overloads of AddClick, by object and by child path, and one
    // DelClick, which takes the object only.
    type.Method("Add" + name, &Add<kind, Ref<SceneObject>>, Scripted)
        .Method("Add" + name, &Add<kind, std::string>, Scripted)
        .Method("Del" + name, &Del<kind>, Scripted);
}

// Held as a service, so one flag serves every component.
struct ScriptsInitialized {
    bool initialized = false;
};

}  // namespace

void LuaBehaviour::Describe(TypeBuilder<LuaBehaviour>& type) {
    DescribeBinding<Binding::Button>(type, "Click");
    DescribeBinding<Binding::Toggle>(type, "Toggle");
    DescribeBinding<Binding::TouchInArea>(type, "TouchInAreaEvent");
    DescribeBinding<Binding::ScrollView>(type, "ScrollValueChanged");
    DescribeBinding<Binding::Slider>(type, "SliderValueChanged");
    DescribeBinding<Binding::InputFieldEndEdit>(type, "InputFieldEndEdit");
    DescribeBinding<Binding::InputFieldValueChanged>(type, "InputFieldValueChanged");
    DescribeBinding<Binding::DropDown>(type, "DropDownValueChanged");
    type.Method("AddItemEvent", &AddItem<Ref<SceneObject>>, Scripted)
        .Method("AddItemEvent", &AddItem<std::string>, Scripted)
        .Method("DelItemEvent", &Del<Binding::Item>, Scripted)
        .Method(
            "UIOperEvent", [](LuaBehaviour&) { UIOperEvent(); }, Scripted)
        .Field("canvas", &LuaBehaviour::canvas, Scripted)
        .Field("distanceBase", &LuaBehaviour::distanceBase, Scripted)
        .Field("lastSiblingIndex", &LuaBehaviour::lastSiblingIndex, Scripted);
}

LuaResults LuaBehaviour::CallMethod(std::string_view func, Varargs args) {
    return CallMethodByTableName(Name(), func, args);
}

bool LuaBehaviour::Initialized() {
    return Service<ScriptsInitialized>().initialized;
}

void LuaBehaviour::SetInitialized(bool initialized) {
    Service<ScriptsInitialized>().initialized = initialized;
}

LuaResults LuaBehaviour::CallMethodByTableName(std::string_view tableName, std::string_view func, Varargs args) {
    return Initialized() ? Util::CallMethodWith(tableName, func, args) : std::nullopt;
}

void LuaBehaviour::UIOperEvent() {
    NetworkManager::BrocastUIOperEvent();
}

void LuaBehaviour::Bind(Binding kind, SceneObject* control, Function handler, Function secondHandler, Value param) {
    // A component being destroyed takes no new binding, since its binders may have been released
    // already.
    if (!control || IsBeingDestroyed()) return;
    kind = KindOn(*control, kind);
    std::shared_ptr<UIEventBinder>& binder = m_Binders.at(static_cast<size_t>(kind));
    // Kinds that are never bound keep an empty slot, which Unbind and ReleaseBinders have to allow
    // for.
    if (!binder) binder = UIEventBinder::Get(kind);
    binder->BindEvent(*control, std::move(handler), std::move(secondHandler), std::move(param));
}

void LuaBehaviour::Unbind(Binding kind, SceneObject* control) {
    if (!control) return;
    if (const auto& binder = m_Binders.at(static_cast<size_t>(KindOn(*control, kind)))) binder->RemoveEvent(*control);
}

void LuaBehaviour::ReleaseBinders() {
    for (auto& binder : m_Binders) UIEventBinder::Release(binder);
}

void LuaBehaviour::Dispose() {
    View::Dispose();
    // A panel that was bound but never shown gets no OnDestroy.
    LuaBehaviour::ReleaseBinders();
}

void LuaBehaviour::Update() {
    if (!canvas) return;
    const int place = canvas->GetTransform().SiblingIndex();
    // lastSiblingIndex starts at -1, which no real place equals, so the first update with a canvas
    // reports even place 0. After that only a change is reported, such as 2 to 5.
    if (place == lastSiblingIndex) return;
    if (auto* panels = GetPanelManager<IPanelHost>()) panels->OnPanelSiblingIndexChanged(this, place, false);
    // Set after the call, so the panel manager can still read the old place during it.
    lastSiblingIndex = place;
}

}  // namespace noxa
