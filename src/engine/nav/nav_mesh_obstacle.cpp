#include "engine/nav/nav_mesh_obstacle.h"

#include "engine/scene/scene_object.h"

namespace noxa {

void NavMeshObstacle::Describe(TypeBuilder<NavMeshObstacle>& type) {
    type.Field("center", &NavMeshObstacle::center, Stored | Scripted)
        .Field("size", &NavMeshObstacle::size, Stored | Scripted);
}

}  // namespace noxa
