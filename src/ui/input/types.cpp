/*
 * Adds the touch event enum and the components named below to the type registry, in one call.
 */
#include "ui/input/types.h"

#include "engine/reflect/registry.h"
#include "ui/input/button_animator.h"
#include "ui/input/pass_button_event.h"
#include "ui/input/pointer_forwarders.h"
#include "ui/input/ui_click_com.h"
#include "ui/input/ui_drag_component.h"
#include "ui/input/ui_function_open_limit.h"
#include "ui/input/ui_input_field_extend.h"
#include "ui/input/ui_item_event.h"
#include "ui/input/ui_toggle_extend.h"
#include "ui/input/ui_touch_component.h"
#include "ui/input/ui_touch_effect_component.h"
#include "ui/input/ui_touch_in_area.h"
#include "ui/input/ui_touch_round.h"

namespace noxa {

// A type takes part by its header being included above and its name standing in one of these
// lists; the lists differ only in grouping, since each goes to the same registry.
void RegisterUiInputTypes(TypeRegistry& registry) {
    registry.Add<EnTouchEventType, UITouchComponent, UIMiniTouchComponent, UITouchInArea, UITouchRound, UIItemEvent, UIPointerEventHandler, UISimpleDrag, ButtonAnimator>();
    registry.Add<UIDragComponent, PassButtonEvent, UITouchEffectComponent>();
    registry.Add<UIClickCom, UIFunctionOpenLimit, UIInputFieldExtend, UIToggleExtend>();
}

}  // namespace noxa
