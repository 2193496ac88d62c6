#pragma once

#include "engine/reflect/registry.h"

namespace noxa {

/// Makes the engine's types, file formats and built-in assets known to content and scripts.
void RegisterEngineTypes(TypeRegistry& registry);

}  // namespace noxa
