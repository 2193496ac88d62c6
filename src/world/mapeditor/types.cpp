/*
 * Registers the editor's four scene component types together, in one call under
 * "Custom.MapEditor".
 */
#include "world/mapeditor/types.h"

#include "engine/reflect/registry.h"
#include "world/mapeditor/scene_markers.h"

namespace noxa {

void RegisterMapEditorTypes(TypeRegistry& registry) {
    registry.Add<ME_MapEditorRoot, ME_NPCGroup, ME_NPCProxy, ME_PatrolNode>("Custom.MapEditor");
}

}  // namespace noxa
