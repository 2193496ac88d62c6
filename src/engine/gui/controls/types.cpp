/*
 * Hands the GUI's controls to the type registry, along with the event system's types and the enums
 * and structs that the controls use, all under `kEngine`.
 */
#include "engine/gui/controls/types.h"

#include "engine/gui/controls/button.h"
#include "engine/gui/controls/dropdown.h"
#include "engine/gui/controls/input_field.h"
#include "engine/gui/controls/slider.h"
#include "engine/gui/controls/toggle.h"
#include "engine/gui/controls/virtual_scroller.h"
#include "engine/gui/events/event_system.h"
#include "engine/reflect/registry.h"

namespace noxa {

// A control's `Describe` does not register it by itself; the type also has to be named in one of
// these lists.
void RegisterControlTypes(TypeRegistry& registry) {
    constexpr std::string_view engine = TypeRegistry::kEngine;
    registry.Add<EventSystem, PointerEventData, RaycastResult>(engine);
    registry
        .Add<Selectable, Transition, ColorBlock, SpriteState, Button, Toggle, ToggleGroup, Slider, Slider::Direction>(
            engine);
    registry.Add<InputFieldBase::ContentType, InputField, SdfInputField, Dropdown, Dropdown::Option>(engine);
    registry.Add<ScrollView, ScrollView::MovementType, VirtualScroller, CellView>(engine);
}

}  // namespace noxa
