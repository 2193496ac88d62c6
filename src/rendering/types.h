#pragma once

#include "engine/reflect/registry.h"

namespace noxa {

/// Makes this layer's types known to content and scripts.
void RegisterRenderingTypes(TypeRegistry& registry);

}  // namespace noxa
