/*
 * Hands the effect types to the reflection registry in one function, grouped roughly by the
 * headers that declare them. A new effect type has to be added to one of these calls, and its
 * header included above, for this function to register it.
 */
#include "rendering/effects/types.h"

#include "engine/reflect/registry.h"
#include "rendering/effects/afterimages.h"
#include "rendering/effects/fast_animation.h"
#include "rendering/effects/light_curves.h"
#include "rendering/effects/line_effect_target.h"
#include "rendering/effects/material_effects.h"
#include "rendering/effects/mesh_renderer_updater.h"
#include "rendering/effects/model_effect_node.h"
#include "rendering/effects/movers.h"
#include "rendering/effects/noise_trail.h"
#include "rendering/effects/particle_trails.h"
#include "rendering/effects/playback.h"
#include "rendering/effects/scene_helpers.h"
#include "rendering/effects/sorting.h"

namespace noxa {

void RegisterEffectTypes(TypeRegistry& registry) {
    registry.Add<FastAnimation, NoxaMeshRendererUpdater, NoxaMeshMaterialEffect, NoxaLightCurves>();
    registry.Add<CanYing, FadInOut, NoxaTrailRendererNoise, NoxaParticleTrails, LineEffectTarget>();
    registry.Add<GravitySimulation, ModelAroundComponent, AlwaysLookAt, VRSimulation>();
    // The nested enum is listed as a type of its own beside its class. The last three are bare
    // marks without a `Describe` of their own.
    registry.Add<GOMutex, WaterReflection, ScreenRepresent, DoSpecialAnimation, ScriptForNodeType,
                 ScriptForNodeType::TypeList, MaterialSetter, MaterialSetterManager, ModelScale>();
    registry.Add<NoxaModelEffectNode, PlayStopEffectBase, PlayStopAni, ParticleHelper, EffectReplay>();
    // Only this group is added with a string argument, so keep these two types in a call of their
    // own.
    registry.Add<EffectStop, EffectStopManager>("EffectOperAbout");
    registry.Add<NoxaMaterialColorModify, NoxaUVCurve, NoxaUVScroll, ParticleUVScroll, MeshEffect, MaterialEffectRes>();
    registry.Add<EffectSorter, ParticleOrder, SetMeshSortingOrder>();
}

}  // namespace noxa
