/*
 * Calls the registration of each layer on one shared registry, the engine first and the platform
 * last, so that every layer finds the types of those before it already there.
 */
#include "app/types.h"

#include "engine/types.h"
#include "framework/types.h"
#include "launcher/types.h"
#include "platform/types.h"
#include "rendering/types.h"
#include "resources/types.h"
#include "ui/types.h"
#include "world/types.h"

namespace noxa {

void RegisterAllTypes(TypeRegistry& registry) {
    RegisterEngineTypes(registry);
    RegisterResourceTypes(registry);
    RegisterFrameworkTypes(registry);
    RegisterRenderingTypes(registry);
    RegisterUiTypes(registry);
    RegisterWorldTypes(registry);
    RegisterLauncherTypes(registry);
    RegisterPlatformTypes(registry);
}

}  // namespace noxa
