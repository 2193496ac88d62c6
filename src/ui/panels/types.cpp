/*
 * Registers the panel manager, the panel sound and the message box with the type registry in one
 * call.
 */
#include "ui/panels/types.h"

#include "engine/reflect/registry.h"
#include "engine/scene/scene_object.h"
#include "ui/input/ui_sound.h"
#include "ui/panels/message_box.h"
#include "ui/panels/panel_manager.h"

namespace noxa {

void RegisterPanelTypes(TypeRegistry& registry) {
    registry.Add<PanelManager, UISound, QZMessageBox>();
}

}  // namespace noxa
