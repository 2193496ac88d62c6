/*
 * Declares the single call that registers the streaming components.
 */
#pragma once

namespace noxa {

class TypeRegistry;

void RegisterStreamingTypes(TypeRegistry& registry);

}  // namespace noxa
