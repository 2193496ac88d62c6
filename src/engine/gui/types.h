/*
 * Declares the call that adds the interface's types to a registry.
 */
#pragma once

namespace noxa {

class TypeRegistry;

void RegisterGuiTypes(TypeRegistry& registry);

}  // namespace noxa
