/*
 * Adds the components that show models, effects and particles in the interface, and those that
 * place them, to the registry that the caller passes in; a class missing from these lists is not
 * added here.
 */
#include "ui/models/types.h"

#include "engine/reflect/registry.h"
#include "ui/models/placement_helpers.h"
#include "ui/models/ui_effect.h"
#include "ui/models/ui_effect_node.h"
#include "ui/models/ui_model_renderer.h"
#include "ui/models/ui_model_script.h"
#include "ui/models/ui_model_view.h"
#include "ui/models/ui_particles.h"

namespace noxa {

void RegisterUiModelTypes(TypeRegistry& registry) {
    registry.Add<UIModelScript, UIModelView, UIModelRenderer, UIEffect>();
    registry.Add<UIParticleRenderer, UIParticleEffect, UIEffectNode, Empty4Raycast>();
    registry.Add<UIRelativeDepth, UIMaskWithEffect, UIPrefabEmbeder, UI3DCameraAdjust, UIAlwaysLookAt>();
}

}  // namespace noxa
