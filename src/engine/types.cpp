/*
 * Gathers the registrations of the engine's areas into one call on one registry. Most areas bring
 * a function of their own and are merely called in turn. The asset and scene loading types are
 * added here by name instead, which is why their full headers are included beside the areas'
 * registration headers.
 */
#include "engine/types.h"

#include "engine/anim/types.h"
#include "engine/assets/bundle.h"
#include "engine/assets/scene_loader.h"
#include "engine/audio/types.h"
#include "engine/gfx/types.h"
#include "engine/gui/controls/types.h"
#include "engine/gui/types.h"
#include "engine/input/types.h"
#include "engine/nav/types.h"
#include "engine/os/types.h"
#include "engine/particles/types.h"
#include "engine/physics/types.h"
#include "engine/scene/types.h"
#include "engine/tween/types.h"
#include "engine/video/types.h"

namespace noxa {

void RegisterEngineTypes(TypeRegistry& registry) {
    RegisterSceneTypes(registry);
    registry.Add<Asset, TextAsset, Bundle, SceneLoader, SceneOperation>(TypeRegistry::kEngine);
    RegisterOsTypes(registry);
    RegisterGfxTypes(registry);
    RegisterInputTypes(registry);
    RegisterTweenTypes(registry);
    RegisterGuiTypes(registry);
    RegisterControlTypes(registry);
    RegisterAnimationTypes(registry);
    RegisterAudioTypes(registry);
    RegisterNavigationTypes(registry);
    RegisterParticleTypes(registry);
    RegisterPhysicsTypes(registry);
    RegisterVideoTypes(registry);
}

}  // namespace noxa
