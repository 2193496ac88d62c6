#include "ui/types.h"

#include "ui/hud/types.h"
#include "ui/input/types.h"
#include "ui/lists/types.h"
#include "ui/tween/types.h"
#include "ui/panels/types.h"
#include "ui/sprites/types.h"
#include "ui/text/types.h"

namespace noxa {

void RegisterUiTypes(TypeRegistry& registry) {
    RegisterUiInputTypes(registry);
    RegisterUiTweenTypes(registry);
    RegisterListTypes(registry);
    RegisterHudTypes(registry);
    RegisterPanelTypes(registry);
    RegisterSpriteTypes(registry);
    RegisterUiTextTypes(registry);
}

}  // namespace noxa
