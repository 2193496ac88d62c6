/*
 * Each handler hands its event to Pass, which casts a ray at the event's position and delivers the
 * same event to the objects it hits, one after another. A flag shared by all instances marks a
 * pass under way.
 */
#include "ui/input/pass_button_event.h"

#include "engine/core/scope_exit.h"
#include "engine/gui/events/dispatch.h"
#include "engine/gui/events/event_system.h"

namespace noxa {

namespace {

bool g_Passing = false;

template <class Handler>
void Pass(const SceneObject& from, void (Handler::*handle)(PointerEventData&), PointerEventData& event) {
    // A receiver may hold a PassButtonEvent too. Its handler comes back here, finds the flag set
    // and returns, so two stacked ones cannot pass an event to and fro without end.
    if (std::exchange(g_Passing, true)) return;
    const ScopeExit done([] { g_Passing = false; });
    for (const RaycastResult& hit : EventSystem::RaycastAll(event.position)) {
        if (hit.object != &from && hit.object != event.pointerCurrentRaycast.object)
            Deliver(hit.object.Get(), handle, event);
    }
}

}  // namespace

void PassButtonEvent::OnPointerDown(PointerEventData& event) {
    Pass(Owner(), &PointerDownHandler::OnPointerDown, event);
}

void PassButtonEvent::OnDrag(PointerEventData& event) {
    Pass(Owner(), &DragHandler::OnDrag, event);
}

void PassButtonEvent::OnEndDrag(PointerEventData& event) {
    Pass(Owner(), &EndDragHandler::OnEndDrag, event);
}

void PassButtonEvent::OnPointerUp(PointerEventData& event) {
    Pass(Owner(), &PointerUpHandler::OnPointerUp, event);
}

void PassButtonEvent::OnPointerClick(PointerEventData& event) {
    Pass(Owner(), &PointerClickHandler::OnPointerClick, event);
}

}  // namespace noxa
