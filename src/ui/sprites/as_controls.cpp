/*
 * Exposes the target image of the button and the toggle to scripts, through the accessors of
 * `SpriteIdControl`.
 */
#include "ui/sprites/as_controls.h"

namespace noxa {

void AS_Button::Describe(TypeBuilder<AS_Button>& type) {
    type.Property("image", &AS_Button::GetImage, &AS_Button::SetImage, Scripted);
}

void AS_Toggle::Describe(TypeBuilder<AS_Toggle>& type) {
    type.Property("image", &AS_Toggle::GetImage, &AS_Toggle::SetImage, Scripted);
}

}  // namespace noxa
