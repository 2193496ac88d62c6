/*
 * Enters the HUD components and their enums in the type registry, which learns their members
 * through the Describe functions.
 */
#include "ui/hud/types.h"

#include "engine/reflect/registry.h"
#include "ui/hud/hud_base.h"
#include "ui/hud/hud_controller.h"
#include "ui/hud/hud_image_mesh.h"
#include "ui/hud/hud_layout.h"
#include "ui/hud/hud_mesh_base.h"
#include "ui/hud/hud_text_mesh.h"
#include "ui/hud/multi_ply_blood_bar.h"

namespace noxa {

void RegisterHudTypes(TypeRegistry& registry) {
    registry.Add<HudController, HudBase, HudAdjust, MultiPlyBloodBar>();
    registry.Add<HudLayoutElement, HudLayout, HudSdfTextLayoutElement, HudMeshBase, HudImageRenderOrder, HudImageMesh, HudTextMesh>();
    // This nested enum calls itself just "LayoutType", so the name of its enclosing class is
    // passed along.
    registry.Add<HudLayout::LayoutType>("HudLayout");
}

}  // namespace noxa
