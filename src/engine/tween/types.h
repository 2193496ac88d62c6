/*
 * Declares the tween registration; a forward-declared registry is enough for the reference.
 */
#pragma once

namespace noxa {

class TypeRegistry;

void RegisterTweenTypes(TypeRegistry& registry);

}  // namespace noxa
