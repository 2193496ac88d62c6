/*
 * Declares the registration of the panel types, taking the registry by reference.
 */
#pragma once

namespace noxa {

class TypeRegistry;

void RegisterPanelTypes(TypeRegistry& registry);

}  // namespace noxa
