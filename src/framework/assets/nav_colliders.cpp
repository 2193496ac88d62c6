/*
 * Turns the navigation mesh into mesh colliders: one triangulation is computed, then filtered by
 * area, and an area's triangles become an object with its own layer in the given scene.
 */
#include "framework/assets/nav_colliders.h"

#include "engine/gfx/resources/mesh.h"
#include "engine/nav/nav_mesh.h"
#include "engine/physics/mesh_collider.h"
#include "engine/scene/layers.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_object.h"
#include "framework/game_layers.h"

namespace noxa {
namespace {

void BuildCollider(Scene& scene, const NavMeshTriangulation& ground, int area, const char* name,
                   const char* layerName) {
    MeshData mesh;
    for (size_t triangle = 0; triangle < ground.areas.size(); ++triangle) {
        if (ground.areas[triangle] != area) continue;
        // An area number covers three consecutive indices, so triangle 2 copies the indices at 6,
        // 7 and 8.
        const auto first = ground.indices.begin() + static_cast<ptrdiff_t>(triangle * 3);
        mesh.indices.insert(mesh.indices.end(), first, first + 3);
    }
    if (mesh.indices.empty()) return;
    // The whole vertex list is kept, because the copied indices still count from its start.
    mesh.positions = ground.vertices;

    // The layer is looked up before the object is made, so a failure leaves nothing behind in the
    // scene.
    const int layer = Layers::NameToLayer(layerName);
    if (layer < 0) {
        Log::Error("There is no layer \"{0}\", so {1} gets no {2}", layerName, scene.Name(), name);
        return;
    }
    SceneObject& object = SceneObject::Create(name);
    object.SetLayer(layer);
    object.AddComponent<MeshCollider>().SetSharedMesh(Create<Mesh>(std::move(mesh)));
    Scenes::MoveToScene(object, scene);
}

}  // namespace

void BuildNavigationColliders(Scene& scene) {
    const NavMeshTriangulation ground = NavMesh::CalculateTriangulation();
    BuildCollider(scene, ground, NavMeshLayerIndex_Walkable, "NavMeshRoot", GameLayers::kNavMesh);
    BuildCollider(scene, ground, NavMeshLayerIndex_RideFlyable, "RideFlyNavMeshRoot", GameLayers::kRideFlyNavMesh);
}

}  // namespace noxa
