/*
 * Declares the function that registers the HUD types.
 */
#pragma once

namespace noxa {

class TypeRegistry;

void RegisterHudTypes(TypeRegistry& registry);

}  // namespace noxa
