#include "engine/physics/types.h"

#include "engine/physics/mesh_collider.h"
#include "engine/physics/physics.h"
#include "engine/reflect/registry.h"
#include "engine/scene/scene_object.h"

namespace noxa {

void RegisterPhysicsTypes(TypeRegistry& registry) {
    registry.Add<Physics, RaycastHit, Collider, BoxCollider, SphereCollider, CapsuleCollider, MeshCollider>(
        TypeRegistry::kEngine);
}

}  // namespace noxa
