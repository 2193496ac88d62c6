/*
 * Declares the registration of input types; a forward declaration of `TypeRegistry` suffices.
 */
#pragma once

namespace noxa {

class TypeRegistry;

void RegisterInputTypes(TypeRegistry& registry);

}  // namespace noxa
