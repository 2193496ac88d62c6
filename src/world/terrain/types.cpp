/*
 * Adds the terrain's component types, old and new, to the given registry and sets up the grass
 * shader.
 */
#include "world/terrain/types.h"

#include "engine/reflect/registry.h"
#include "world/terrain/older_terrain.h"
#include "world/terrain/terrain.h"

namespace noxa {

void RegisterTerrainTypes(TypeRegistry& registry) {
    registry.Add<ET_Terrain, ET_TerrainMesh, ET_TerrainEx, TE_TerrainGrass, TE_TerrainMeshes>();
    RegisterGrassShader();
}

}  // namespace noxa
