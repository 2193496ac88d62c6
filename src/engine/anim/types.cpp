/*
 * Enters the animation types in the registry as engine types and adds the rig import to the model
 * importer.
 */
#include "engine/anim/types.h"

#include "engine/anim/animator.h"
#include "engine/anim/cutscene.h"
#include "engine/anim/model_rig.h"
#include "engine/anim/skinned_mesh_renderer.h"
#include "engine/reflect/registry.h"
#include "engine/scene/scene_object.h"

namespace noxa {

void RegisterAnimationTypes(TypeRegistry& registry) {
    registry
        .Add<AnimationClip, AnimatorController, Animator, AnimatorCullingMode, AnimatorStateInfo, SkinnedMeshRenderer>(
            TypeRegistry::kEngine);
    registry.Add<Cutscene, CutsceneEvent, CutsceneGlobalEvent, CutsceneActorEvent, CutsceneCall>(TypeRegistry::kEngine);
    // This goes to ModelImporter, not to `registry`, so the call has an effect beyond its
    // argument.
    ModelImporter::AddExtension(&ImportRig, "clips");
}

}  // namespace noxa
