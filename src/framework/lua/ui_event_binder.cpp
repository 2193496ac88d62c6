/*
 * Connects the events of GUI controls to Lua functions. A binder serves one kind of binding and
 * keeps a record for each bound object; KindFor tells how that kind finds its control and which
 * events it listens to. The listeners read handler and parameter from the record when the event
 * fires, so binding the same control again only changes the record. Binders and records are pooled
 * and are emptied before they go back.
 */
#include "framework/lua/ui_event_binder.h"

#include "engine/gui/controls/button.h"
#include "engine/gui/controls/dropdown.h"
#include "engine/gui/controls/input_field.h"
#include "engine/gui/controls/scroll_view.h"
#include "engine/gui/controls/slider.h"
#include "engine/gui/controls/toggle.h"
#include "framework/seams/interface_links.h"
#include "framework/seams/upper_types.h"
#include "resources/base/cache_pool.h"

namespace noxa {
namespace {

using Binding = LuaBehaviour::Binding;
using Record = std::shared_ptr<BindEventData>;

/// Whether an event tells the scripts that the player is active.
enum class Activity { Silent, Reported };

// A handler gets the control's object, the event's own values and then the parameter: an event
// that gives 0.5, bound with "hp", calls handler(object, 0.5, "hp"). The listener shares ownership
// of the record, which therefore outlives an unbinding from within the handler.
template <class... Args>
void Listen(const Record& record, Event<Args...>& event, Activity activity,
            Function BindEventData::*handler = &BindEventData::m_LuaFunc1) {
    // The handler may unbind or close anything, so nothing is touched after it.
    const ListenerId id = event.Connect([record, activity, handler](Args... args) {
        ((*record).*handler)(record->control->Owner(), args..., record->m_Param);
        if (activity == Activity::Reported) LuaBehaviour::UIOperEvent();
    });
    // This keeps a reference to the control's event and may run only while the control exists,
    // which Clear checks.
    record->removers.emplace_back([&event, id] { event.Disconnect(id); });
}

void GiveClickSound(SceneObject& object) {
    const Type* soundType = UpperTypes::Find(UpperTypes::kClickSound);
    // An object that has a sound component already keeps it unchanged.
    if (!soundType || object.GetComponent(*soundType)) return;
    Component& sound = object.AddComponent(*soundType);
    if (const auto* panels = View::GetPanelManager<IPanelHost>()) {
        UpperTypes::MemberOf(*soundType, "pointerDownSound").Set(ToValue(sound), panels->DefaultClickSoundID());
    }
}

struct Kind {
    Component* (*findControl)(SceneObject&);
    /// Adds the listeners to the record's control.
    void (*bind)(const Record&);
};

// Only the type of Bind is used, and a new one is made for each call, so the lambda given must
// capture nothing. The dynamic_cast finds a component by a base class or interface too, and the
// first match wins.
template <class Control, class Bind>
Kind KindOf(Bind) {
    return {[](SceneObject& object) {
                const auto components = object.Components();
                const auto found =
                    std::ranges::find_if(components, [](Component* each) { return dynamic_cast<Control*>(each); });
                return found == components.end() ? nullptr : *found;
            },
            [](const Record& record) { Bind()(record, *record->control.As<Control>()); }};
}

template <class Control, auto event, Activity activity>
Kind PlainKind() {
    return KindOf<Control>([](const Record& record, Control& control) { Listen(record, control.*event, activity); });
}

template <class Control, auto event>
Kind ClickingKind() {
    return KindOf<Control>([](const Record& record, Control& control) {
        Listen(record, control.*event, Activity::Reported);
        GiveClickSound(control.Owner());
    });
}

Kind KindFor(Binding binding) {
    using enum Activity;
    switch (binding) {
        case Binding::Button: return ClickingKind<Button, &Button::onClick>();
        case Binding::Toggle: return ClickingKind<Toggle, &Toggle::onValueChanged>();
        case Binding::ScrollView: return PlainKind<ScrollView, &ScrollView::onValueChanged, Silent>();
        case Binding::Slider: return PlainKind<Slider, &Slider::onValueChanged, Silent>();
        case Binding::DropDown: return PlainKind<Dropdown, &Dropdown::onValueChanged, Reported>();
        case Binding::InputFieldEndEdit: return PlainKind<InputField, &InputField::onEndEdit, Reported>();
        case Binding::InputFieldValueChanged: return PlainKind<InputField, &InputField::onValueChanged, Reported>();
        case Binding::TextInputFieldEndEdit: return PlainKind<SdfInputField, &SdfInputField::onEndEdit, Silent>();
        case Binding::TextInputFieldValueChanged:
            return PlainKind<SdfInputField, &SdfInputField::onValueChanged, Silent>();
        case Binding::TouchInArea:
            return KindOf<TouchInAreaEvents>([](const Record& record, TouchInAreaEvents& area) {
                Listen(record, area.OnTouchInArea, Reported);
                // Binding itself counts as activity here, besides each later event.
                LuaBehaviour::UIOperEvent();
            });
        case Binding::Item:
            return KindOf<ItemEvents>([](const Record& record, ItemEvents& item) {
                // Two listeners share one record: a click calls m_LuaFunc1 and a long press
                // m_LuaFunc2.
                Listen(record, item.onClick, Silent);
                Listen(record, item.onLongpress, Silent, &BindEventData::m_LuaFunc2);
            });
        case Binding::Count: break;
    }
    throw Error("There is no such kind of binding");
}

void ReleaseRecord(Record& record) {
    record->Clear();
    ObjectPool::Release(record);
}

}  // namespace

void BindEventData::Clear() {
    // A destroyed control has taken its events with it, so the removers are then dropped without
    // being run.
    if (control) {
        for (const auto& remove : removers) remove();
    }
    removers.clear();
    control = nullptr;
    m_LuaFunc1.Dispose();
    m_LuaFunc2.Dispose();
    m_Param = {};
}

std::shared_ptr<UIEventBinder> UIEventBinder::Get(Binding kind) {
    auto binder = ObjectPool::Get<UIEventBinder>();
    // Set on each Get, as a pooled binder may have served another kind.
    binder->m_Kind = kind;
    return binder;
}

void UIEventBinder::Release(std::shared_ptr<UIEventBinder>& binder) {
    if (binder) binder->RemoveEvents();
    ObjectPool::Release(binder);
}

void UIEventBinder::BindEvent(SceneObject& object, Function firstHandler, Function secondHandler, Value param) {
    const Kind kind = KindFor(m_Kind);
    Component* control = kind.findControl(object);
    if (!control) return;

    Record& record = m_BindDataCatch[object];
    if (!record) ObjectPool::Get(record);
    // Also true when the object has got a new control in place of the one that was bound.
    const bool needsListeners = record->control != control;
    // A fresh record has no control and so needs listeners. A second bind on the same control
    // skips this and kind.bind, which would otherwise connect another listener and call the
    // handler twice for one event.
    if (needsListeners) record->Clear();
    record->control = control;
    record->m_LuaFunc1 = std::move(firstHandler);
    record->m_LuaFunc2 = std::move(secondHandler);
    record->m_Param = std::move(param);
    // Comes last, because it takes the control from the record.
    if (needsListeners) kind.bind(record);
}

void UIEventBinder::RemoveEvent(SceneObject& object) {
    if (!KindFor(m_Kind).findControl(object)) return;
    if (auto entry = m_BindDataCatch.extract(object)) ReleaseRecord(entry.mapped());
}

void UIEventBinder::RemoveEvents() {
    // The map is emptied before the first record is released, so the loop does not depend on what
    // a release may do to the map.
    for (auto& [object, record] : std::exchange(m_BindDataCatch, {})) ReleaseRecord(record);
}

}  // namespace noxa
