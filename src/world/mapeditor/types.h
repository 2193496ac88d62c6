/*
 * Declares the registration entry point; the registry needs only a forward declaration.
 */
#pragma once

namespace noxa {

class TypeRegistry;

void RegisterMapEditorTypes(TypeRegistry& registry);

}  // namespace noxa
