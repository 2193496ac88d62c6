/*
 * A selectable control that reports accepted pointer clicks through `onClick`, to which any number
 * of listeners can connect.
 */
#pragma once

#include "engine/gui/controls/selectable.h"
#include "engine/reflect/event.h"

namespace noxa {

class Button : public Selectable, public PointerClickHandler {
public:
    static void Describe(TypeBuilder<Button>& type);

    void OnPointerClick(PointerEventData& event) override;

    Event<> onClick;
};

}  // namespace noxa
