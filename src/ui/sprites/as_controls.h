#pragma once

#include "engine/gui/controls/button.h"
#include "engine/gui/controls/toggle.h"
#include "ui/sprites/as_image.h"

namespace noxa {

/// A control whose target graphic is an `AS_Image`. A sprite swap overrides that image's sprite, so the sprite of its
/// id is back when the state ends.
template <class Control>
class SpriteIdControl : public Control {
public:
    /// Null if the target graphic is of another kind.
    AS_Image* GetImage() const { return dynamic_cast<AS_Image*>(this->TargetGraphic()); }
    void SetImage(Ref<AS_Image> image) { this->SetTargetGraphic(std::move(image)); }
};

class AS_Button : public SpriteIdControl<Button> {
public:
    static void Describe(TypeBuilder<AS_Button>& type);
};

class AS_Toggle : public SpriteIdControl<Toggle> {
public:
    static void Describe(TypeBuilder<AS_Toggle>& type);
};

}  // namespace noxa
