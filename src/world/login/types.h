/*
 * Declares the call that adds the login types to a registry.
 */
#pragma once

namespace noxa {

class TypeRegistry;

void RegisterLoginTypes(TypeRegistry& registry);

}  // namespace noxa
