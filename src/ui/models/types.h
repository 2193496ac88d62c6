/*
 * Declares the function that registers the interface's model and effect components.
 */
#pragma once

namespace noxa {

class TypeRegistry;

void RegisterUiModelTypes(TypeRegistry& registry);

}  // namespace noxa
