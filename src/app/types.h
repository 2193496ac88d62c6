#pragma once

#include "engine/reflect/registry.h"

namespace noxa {

/// Makes the types of every layer known to content and scripts, and lets each layer fill what those below it leave
/// open. Call it once there is an application.
void RegisterAllTypes(TypeRegistry& registry);

}  // namespace noxa
