/*
 * Registers the script types of each interface area, from input to features, in one registry.
 */
#include "ui/types.h"

#include "ui/features/types.h"
#include "ui/hud/types.h"
#include "ui/input/types.h"
#include "ui/lists/types.h"
#include "ui/models/types.h"
#include "ui/panels/types.h"
#include "ui/sprites/types.h"
#include "ui/text/types.h"
#include "ui/tween/types.h"

namespace noxa {

void RegisterUiTypes(TypeRegistry& registry) {
    // The calls share the caller's registry; a new area needs its header above and a call here.
    RegisterUiInputTypes(registry);
    RegisterUiTweenTypes(registry);
    RegisterListTypes(registry);
    RegisterHudTypes(registry);
    RegisterPanelTypes(registry);
    RegisterSpriteTypes(registry);
    RegisterUiTextTypes(registry);
    RegisterUiModelTypes(registry);
    RegisterUiFeatureTypes(registry);
}

}  // namespace noxa
