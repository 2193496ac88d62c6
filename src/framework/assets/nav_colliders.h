#pragma once

namespace noxa {

class Scene;

/// The areas of the navigation mesh that get colliders.
inline constexpr int NavMeshLayerIndex_Walkable = 0;
inline constexpr int NavMeshLayerIndex_RideFlyable = 4;

/// Gives a scene the objects "NavMeshRoot" and "RideFlyNavMeshRoot", on the layers "NavMesh" and "RideFlyNavMesh",
/// with colliders over those areas of all the navigation data that is loaded. An area without triangles gets none.
void BuildNavigationColliders(Scene& scene);

}  // namespace noxa
