#pragma once

#include "engine/math/color.h"
#include "engine/scene/scene_object.h"

namespace noxa {

class TextGraphic;

/// Shows the state of the toggle on its object by two objects and the colours of two labels; each may be missing.
class UIToggleExtend final : public Component {
public:
    static void Describe(TypeBuilder<UIToggleExtend>& type);

    Ref<SceneObject> back;   ///< Shown while off.
    Ref<SceneObject> cover;  ///< Shown while on.
    Ref<TextGraphic> label;
    Color normal = Color32{90, 65, 41}.ToColor();
    Color hightlight = Color32{106, 32, 9}.ToColor();
    Ref<TextGraphic> label1;
    Color normal1 = normal;
    Color hightlight1 = hightlight;

private:
    void Start() override;
    void Show(bool on) const;
};

}  // namespace noxa
