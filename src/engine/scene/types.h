#pragma once

#include "engine/reflect/registry.h"

namespace noxa {

/// Objects, scenes, clocks and the value types.
void RegisterSceneTypes(TypeRegistry& registry);

}  // namespace noxa
