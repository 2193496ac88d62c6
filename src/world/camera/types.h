/*
 * Declares the function that registers the world's camera component types.
 */
#pragma once

namespace noxa {

class TypeRegistry;

void RegisterWorldCameraTypes(TypeRegistry& registry);

}  // namespace noxa
