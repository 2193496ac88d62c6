/*
 * Declares the video registration; the registry is passed by reference, so a forward declaration
 * does.
 */
#pragma once

namespace noxa {

class TypeRegistry;

void RegisterVideoTypes(TypeRegistry& registry);

}  // namespace noxa
