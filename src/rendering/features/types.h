/*
 * Declares the one call that registers the render feature types.
 */
#pragma once

#include "engine/reflect/registry.h"

namespace noxa {

void RegisterRenderFeatureTypes(TypeRegistry& registry);

}  // namespace noxa
