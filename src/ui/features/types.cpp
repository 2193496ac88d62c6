/*
 * Adds the UI feature types, from the notch fit to the bullet screen, to the registry that the
 * caller passes in. A further type needs its header included here and its name in a list.
 */
#include "ui/features/types.h"

#include "engine/reflect/registry.h"
#include "ui/features/bullet_screen.h"
#include "ui/features/dependent_resource.h"
#include "ui/features/image_clip_help.h"
#include "ui/features/screen_notch_fit.h"
#include "ui/features/tiny_map.h"
#include "ui/features/tutorial_highlight.h"
#include "ui/features/ui_mat_collect.h"

namespace noxa {

void RegisterUiFeatureTypes(TypeRegistry& registry) {
    registry.Add<ScreenNotchFit, TinyMapInfo, TinyMapPosUpdater, CircleShaderController, EventPenetrate, UIMatCollect,
                 DependentResource, ImageClipHelp>();
    registry.Add<BulletScreenDisplayer, BulletScreenDisplayerInfo, BulletTextInfo>();
}

}  // namespace noxa
