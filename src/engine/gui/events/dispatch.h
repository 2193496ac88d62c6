#pragma once

#include "engine/core/log.h"
#include "engine/core/pool.h"
#include "engine/gui/events/handlers.h"

namespace noxa {

/// The nearest object, from `object` upwards, with an active and enabled component that implements a handler.
template <class Handler>
SceneObject* FindHandler(const SceneObject* object) {
    for (const Transform* node = object ? &object->GetTransform() : nullptr; node; node = node->Parent()) {
        for (Component* component : node->Owner().Components()) {
            if (component->IsActiveAndEnabled() && dynamic_cast<Handler*>(component)) return &node->Owner();
        }
    }
    return nullptr;
}

/// Delivers an event to the handlers of one object alone, which may be null:
/// `Deliver(object, &PointerClickHandler::OnPointerClick, event)`. A handler's error is logged.
template <class Handler, class... Args>
void Deliver(const SceneObject* object, void (Handler::*handle)(Args&...), Args&... args) {
    if (!object) return;
    // Chosen beforehand, so that a handler that hides its object does not keep the event from the others.
    ScratchList<Component*> receivers;
    for (Component* component : object->Components()) {
        if (component->IsActiveAndEnabled() && dynamic_cast<Handler*>(component)) receivers.push_back(component);
    }
    for (Component* receiver : receivers) {
        if (receiver->IsAlive()) RunLogged([&] { (dynamic_cast<Handler*>(receiver)->*handle)(args...); });
    }
}

/// Delivers an event to the nearest object that handles it, from `object` upwards.
template <class Handler>
void DeliverUpwards(const SceneObject* object, void (Handler::*handle)(PointerEventData&), PointerEventData& event) {
    Deliver(FindHandler<Handler>(object), handle, event);
}

}  // namespace noxa
