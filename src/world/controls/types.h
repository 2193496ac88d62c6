/*
 * Declares the function that registers the battle controls' component types.
 */
#pragma once

namespace noxa {

class TypeRegistry;

void RegisterBattleControlTypes(TypeRegistry& registry);

}  // namespace noxa
