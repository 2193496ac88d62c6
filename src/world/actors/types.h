/*
 * Declares the one call that puts the actor types in a registry.
 */
#pragma once

namespace noxa {

class TypeRegistry;

void RegisterActorTypes(TypeRegistry& registry);

}  // namespace noxa
