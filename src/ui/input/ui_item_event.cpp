/*
 * Times a press in Update and reports it as either a long press or a click. bLongPress outlasts
 * the release, so a click that follows a long press is dropped; the next press resets it.
 */
#include "ui/input/ui_item_event.h"

#include "engine/core/time.h"

namespace noxa {

void UIItemEvent::Describe(TypeBuilder<UIItemEvent>& type) {
    type.Field("delay", &UIItemEvent::delay, Stored)
        .Field("onClick", &UIItemEvent::onClick, Stored)
        .Field("onLongpress", &UIItemEvent::onLongpress, Stored)
        .Method("Press", &UIItemEvent::Press, ByName);
}

void UIItemEvent::OnPointerDown(PointerEventData&) {
    bLongPress = false;
    IsPointerDown = true;
    downTime = Time::Now();
}

void UIItemEvent::OnPointerUp(PointerEventData&) {
    IsPointerDown = false;
    // Pairs with the true sent from Update, so a short press sends neither.
    if (bLongPress) onLongpress.Fire(false);
}

void UIItemEvent::OnPointerClick(PointerEventData&) {
    if (!bLongPress) Press();
}

void UIItemEvent::Update() {
    if (!IsPointerDown || bLongPress || Time::Now() - downTime < delay) return;
    bLongPress = true;
    onLongpress.Fire(true);
}

}  // namespace noxa
