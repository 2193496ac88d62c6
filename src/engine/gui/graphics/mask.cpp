/*
 * Invalidates the canvas when masking is switched or the mask's own graphic is shown or hidden,
 * and limits pointer hits to the mask's rectangle.
 */
#include "engine/gui/graphics/mask.h"

#include "engine/gui/canvas/canvas.h"
#include "engine/gui/rect_mapping.h"

namespace noxa {

void Mask::Describe(TypeBuilder<Mask>& type) {
    type.Property("showMaskGraphic", &Mask::ShowMaskGraphic, &Mask::SetShowMaskGraphic, Stored | Scripted);
}

void Mask::SetShowMaskGraphic(bool show) {
    if (Assign(m_ShowMaskGraphic, show)) Canvas::Invalidate(GetTransform());
}

bool Mask::IsRaycastLocationValid(Vector2 screenPoint, const Camera* eventCamera) {
    // Tests the rectangle alone, so transparent parts of the graphic still count as inside.
    return RectMapping::ContainsScreenPoint(GetRectTransform(), screenPoint, eventCamera);
}

void Mask::OnEnable() {
    Canvas::Invalidate(GetTransform());
}

void Mask::OnDisable() {
    Canvas::Invalidate(GetTransform());
}

}  // namespace noxa
