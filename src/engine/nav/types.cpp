#include "engine/nav/types.h"

#include "engine/assets/importer.h"
#include "engine/nav/nav_mesh_agent.h"
#include "engine/nav/nav_mesh_obstacle.h"
#include "engine/nav/nav_mesh_surface.h"
#include "engine/nav/nav_recipe.h"
#include "engine/nav/off_mesh_link.h"
#include "engine/reflect/registry.h"
#include "engine/scene/scene_object.h"

namespace noxa {
namespace {

std::function<void(ImportSink&)> Adding(BakedNavMesh mesh) {
    return [mesh = std::move(mesh)](ImportSink& sink) mutable { sink.Add(Create<NavMeshData>(std::move(mesh))); };
}

}  // namespace

void RegisterNavigationTypes(TypeRegistry& registry) {
    registry.Add<NavMesh, NavMeshHit, NavMeshPath, NavMeshPathStatus, NavMeshTriangulation, NavMeshData, NavMeshSurface,
                 NavMeshAgent, NavMeshObstacle, OffMeshLink, OffMeshLinkData>(TypeRegistry::kEngine);

    Importers::Add(".navmesh", [](const AssetFile& file) { return Adding(BakedNavMesh::Read(file.bytes)); });
    Importers::Add(".nav", [](const AssetFile& file) { return Adding(BakeNavRecipe(file)); });
}

}  // namespace noxa
