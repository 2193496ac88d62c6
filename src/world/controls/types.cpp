/*
 * Registers the component types of the battle controls: first the joysticks, their listeners and
 * the mount button, then the skill controls and the cooldown.
 */
#include "world/controls/types.h"

#include "engine/reflect/registry.h"
#include "world/controls/move_controls.h"
#include "world/controls/skill_controls.h"
#include "world/controls/virtual_joystick.h"

namespace noxa {

void RegisterBattleControlTypes(TypeRegistry& registry) {
    registry.Add<VirtualJoystick, VirtualJoystickUpdater, JoyStickController, NewJoyStickController, RiderButton>();
    registry.Add<SkillButtonController, NewSkillJoyStickController, CancelSkillController, CDShowController>();
}

}  // namespace noxa
