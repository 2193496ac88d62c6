/*
 * Adds the actor types to the registry it is given, in one call.
 */
#include "world/actors/types.h"

#include "engine/reflect/registry.h"
#include "world/actors/actor_parts.h"
#include "world/actors/animator_controller_manager.h"
#include "world/actors/animator_event.h"
#include "world/actors/culling_group_manager.h"
#include "world/actors/foot_down_event.h"
#include "world/actors/lite_nav_mesh_agent.h"
#include "world/actors/ride_fly_agent.h"

namespace noxa {

void RegisterActorTypes(TypeRegistry& registry) {
    registry.Add<AnimatorEvent, FootDownEvent, AS_AnimatorControllerManager, CombineSkinnedManager, ActorPartType, ActorObjectList>();
    registry.Add<RideFlyAgent, LiteNavMeshAngent>();
    // This type is added under a name of its own, so renaming the class leaves that name as it is.
    registry.Add<CullingGroupManager>("NoxaCullingGroup");
}

}  // namespace noxa
