/*
 * Declares the function that enters the animation types in a registry.
 */
#pragma once

namespace noxa {

class TypeRegistry;

void RegisterAnimationTypes(TypeRegistry& registry);

}  // namespace noxa
