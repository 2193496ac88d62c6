/*
 * Declares the one call that registers the UI text types.
 */
#pragma once

namespace noxa {

class TypeRegistry;

void RegisterUiTextTypes(TypeRegistry& registry);

}  // namespace noxa
