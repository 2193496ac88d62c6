/*
 * Adds the login screen's component, the cut-scene types and the two Lua trigger types to the
 * registry it is given.
 */
#include "world/login/types.h"

#include "engine/reflect/registry.h"
#include "world/login/cutscene_helpers.h"
#include "world/login/login_manager.h"

namespace noxa {

void RegisterLoginTypes(TypeRegistry& registry) {
    registry.Add<LoginManager_Lunvar, CGActorContainer, CGProperties, CGCamera, CgCameraController>();
    registry.Add<TriggerLuaScriptActor, TriggerLuaScriptGlobal>();
}

}  // namespace noxa
