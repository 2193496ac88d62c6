/*
 * Declares the call that adds the particle types to a registry.
 */
#pragma once

namespace noxa {

class TypeRegistry;

void RegisterParticleTypes(TypeRegistry& registry);

}  // namespace noxa
