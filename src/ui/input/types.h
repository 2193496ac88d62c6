/*
 * Declares the call that adds input component types to a registry.
 */
#pragma once

namespace noxa {

class TypeRegistry;

void RegisterUiInputTypes(TypeRegistry& registry);

}  // namespace noxa
