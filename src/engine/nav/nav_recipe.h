#pragma once

#include "engine/assets/importer.h"
#include "engine/nav/baked_nav_mesh.h"

namespace noxa {

/// Bakes a ".nav" file, which lists the models and boxes of a world; docs/simulation.md gives the format. It touches
/// no engine object, and throws `Error` for any fault in the recipe or its models.
BakedNavMesh BakeNavRecipe(const AssetFile& recipe);

}  // namespace noxa
