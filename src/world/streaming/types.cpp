/*
 * Adds the streaming components to a type registry under one shared name, so that scenes can refer
 * to them.
 */
#include "world/streaming/types.h"

#include "engine/reflect/registry.h"
#include "world/streaming/scene_manager.h"
#include "world/streaming/simulate_manager.h"

namespace noxa {

void RegisterStreamingTypes(TypeRegistry& registry) {
    registry.Add<DS_SceneManager, DS_SimulateManager, DS_LoadLevel, DS_PrefabModificationView>("Noxa.DynamicScene");
}

}  // namespace noxa
