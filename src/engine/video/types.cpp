/*
 * Adds VideoPlayer to the registry it is given, under kEngine like its neighbours.
 */
#include "engine/video/types.h"

#include "engine/reflect/registry.h"
#include "engine/scene/scene_object.h"
#include "engine/video/video_player.h"

namespace noxa {

void RegisterVideoTypes(TypeRegistry& registry) {
    registry.Add<VideoPlayer>(TypeRegistry::kEngine);
}

}  // namespace noxa
