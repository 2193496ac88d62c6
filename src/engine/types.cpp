#include "engine/types.h"

#include "engine/gfx/types.h"
#include "engine/gui/types.h"
#include "engine/os/types.h"
#include "engine/scene/types.h"

namespace noxa {

void RegisterEngineTypes(TypeRegistry& registry) {
    RegisterSceneTypes(registry);
    RegisterOsTypes(registry);
    RegisterGfxTypes(registry);
    RegisterGuiTypes(registry);
}

}  // namespace noxa
