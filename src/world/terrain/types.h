/*
 * Declares the terrain's registration, for which a forward-declared registry is enough.
 */
#pragma once

namespace noxa {

class TypeRegistry;

void RegisterTerrainTypes(TypeRegistry& registry);

}  // namespace noxa
