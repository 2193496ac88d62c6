/*
 * Declares the one call that registers the GUI control types.
 */
#pragma once

namespace noxa {

class TypeRegistry;

void RegisterControlTypes(TypeRegistry& registry);

}  // namespace noxa
