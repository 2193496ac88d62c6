/*
 * Declares the one call that registers the sprite types.
 */
#pragma once

namespace noxa {

class TypeRegistry;

void RegisterSpriteTypes(TypeRegistry& registry);

}  // namespace noxa
