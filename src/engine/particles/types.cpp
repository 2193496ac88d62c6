/*
 * Adds the particle system, its renderers and the types that go with them to the given registry in
 * one call, all as kEngine.
 */
#include "engine/particles/types.h"

#include "engine/particles/particle_system.h"
#include "engine/particles/particle_system_renderer.h"
#include "engine/particles/trail_renderer.h"
#include "engine/reflect/registry.h"
#include "engine/scene/scene_object.h"

namespace noxa {

void RegisterParticleTypes(TypeRegistry& registry) {
    registry.Add<ParticleSystem, ParticleSystemRenderer, TrailRenderer, ParticleSimulationSpace, ParticleShapeType,
                 MinMaxCurve, MinMaxGradient>(TypeRegistry::kEngine);
}

}  // namespace noxa
