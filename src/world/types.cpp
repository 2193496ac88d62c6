/*
 * Registers the world layer's types by handing one registry to the function of each part in turn.
 * A further part's types are registered here only once its function is called too.
 */
#include "world/types.h"

#include "world/actors/types.h"
#include "world/camera/types.h"
#include "world/controls/types.h"
#include "world/login/types.h"
#include "world/mapeditor/types.h"
#include "world/streaming/types.h"
#include "world/terrain/types.h"

namespace noxa {

void RegisterWorldTypes(TypeRegistry& registry) {
    RegisterStreamingTypes(registry);
    RegisterWorldCameraTypes(registry);
    RegisterBattleControlTypes(registry);
    RegisterActorTypes(registry);
    RegisterTerrainTypes(registry);
    RegisterLoginTypes(registry);
    RegisterMapEditorTypes(registry);
}

}  // namespace noxa
