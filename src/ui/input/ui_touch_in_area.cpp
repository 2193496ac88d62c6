/*
 * Passes a press on to the listeners as true and a release as false, but only between the
 * pointer's entry and exit, so a release outside raises nothing.
 */
#include "ui/input/ui_touch_in_area.h"

#include "engine/gui/events/handler_methods.h"

namespace noxa {

void UITouchInArea::Describe(TypeBuilder<UITouchInArea>& type) {
    type.Field("OnTouchInArea", &UITouchInArea::OnTouchInArea, Stored | Scripted)
        .Method("OnDestory", &UITouchInArea::OnDestory, Scripted);
    DescribePointerHandlers(type);
}

void UITouchInArea::OnPointerDown(PointerEventData&) {
    if (isInArea) OnTouchInArea.Fire(true);
}

void UITouchInArea::OnPointerUp(PointerEventData&) {
    if (isInArea) OnTouchInArea.Fire(false);
}

}  // namespace noxa
