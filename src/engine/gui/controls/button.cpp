/*
 * Turns a pointer click that passes `Accepts` into `onClick`, and exposes both event and handler
 * to scripts.
 */
#include "engine/gui/controls/button.h"

namespace noxa {

void Button::Describe(TypeBuilder<Button>& type) {
    type.Field("onClick", &Button::onClick, Stored | Scripted)
        .Method("OnPointerClick", &Button::OnPointerClick, Scripted);
}

void Button::OnPointerClick(PointerEventData& event) {
    if (Accepts(event)) onClick.Fire();
}

}  // namespace noxa
