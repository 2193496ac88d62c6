/*
 * Adds the sprite types to the type registry in two calls under one module name. The `Describe`
 * functions only fill in a builder and register nothing, so a new type needs an entry here too.
 */
#include "ui/sprites/types.h"

#include "engine/reflect/registry.h"
#include "ui/sprites/as_controls.h"
#include "ui/sprites/as_sprite_manager.h"
#include "ui/sprites/resource_records.h"
#include "ui/sprites/ui_child_state_changed.h"
#include "ui/sprites/ui_frame_image.h"

namespace noxa {

void RegisterSpriteTypes(TypeRegistry& registry) {
    constexpr std::string_view module = "HalvFramework.UI";
    registry.Add<AS_SpriteManager, SpriteAtlasData, UIResourceRecords, AS_Object, AS_Image, AS_Button, AS_Toggle,
                 UIFrameImage>(module);
    registry.Add<UIChildStateChanged, UIChildChangeStateEnum, UIImageChangedListInfo, UIImageChangedInfo,
                 UITextChangedListInfo, UITextChangedInfo, UITextChangedInfoTextData>(module);
}

}  // namespace noxa
