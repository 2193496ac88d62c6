#pragma once

#include "engine/gfx/resources/picture.h"
#include "support/finger.h"
#include "support/framework/framework_test.h"
#include "ui/panels/panel_manager.h"
#include "ui/sprites/as_sprite_manager.h"
#include "ui/types.h"

namespace noxa::test {

/// A PNG file of one colour.
inline std::string FlatPng(Color32 color) {
    return std::string(AsText(Picture(4, 4, color).EncodePng()));
}

/// A test of the running framework with the interface's types and the sprite cache.
class UiTest : public FrameworkTest {
protected:
    UiTest() {
        RegisterUiTypes(TypeRegistry::Get());
        MakeMain();
        AS_SpriteManager::AutoCreate();
    }

    /// "UICamera", which sees 10000 units far, and "UIRoot" with three layers.
    static SceneObject& MakeUiRoot() {
        return Spawn(R"({"name": "Interface", "layer": "UI", "children": [
            {"name": "UICamera", "components": [{"type": "Camera", "orthographic": true, "farClipPlane": 10000}]},
            {"name": "UIRoot", "children": [{"name": "0"}, {"name": "1"}, {"name": "2"}]}]})");
    }

    /// It exists after `StartUp` or `Boot`.
    static PanelManager& Panels() { return *View::GetPanelManager(); }

    Finger finger{*this};
};

}  // namespace noxa::test
