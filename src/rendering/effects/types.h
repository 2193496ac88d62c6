/*
 * Declares the single entry point that registers the effect types.
 */
#pragma once

namespace noxa {

class TypeRegistry;

void RegisterEffectTypes(TypeRegistry& registry);

}  // namespace noxa
