/*
 * Declares the list types' registration without pulling in their headers.
 */
#pragma once

namespace noxa {

class TypeRegistry;

void RegisterListTypes(TypeRegistry& registry);

}  // namespace noxa
