/*
 * Chooses a scale factor from the display size or the fixed settings and hands it to the canvas on
 * the same object. `Apply` pushes the values and `FactorFor` does the arithmetic for canvases
 * outside the world. Disabling the component puts the factor back to 1.
 */
#include "engine/gui/canvas/canvas_scaler.h"

#include "engine/gui/canvas/canvas.h"

namespace noxa {

void Describe(TypeBuilder<CanvasScaler::ScaleMode>& type) {
    using enum CanvasScaler::ScaleMode;
    type.Constant("ConstantPixelSize", ConstantPixelSize).Constant("ScaleWithScreenSize", ScaleWithScreenSize);
}

void Describe(TypeBuilder<CanvasScaler::ScreenMatchMode>& type) {
    using enum CanvasScaler::ScreenMatchMode;
    type.Constant("MatchWidthOrHeight", MatchWidthOrHeight).Constant("Expand", Expand).Constant("Shrink", Shrink);
}

void CanvasScaler::Describe(TypeBuilder<CanvasScaler>& type) {
    using Self = CanvasScaler;
    type.Field("uiScaleMode", &Self::uiScaleMode, Stored | Scripted)
        .Field("scaleFactor", &Self::scaleFactor, Stored | Scripted)
        .Field("referenceResolution", &Self::referenceResolution, Stored | Scripted)
        .Field("screenMatchMode", &Self::screenMatchMode, Stored | Scripted)
        .Field("matchWidthOrHeight", &Self::matchWidthOrHeight, Stored | Scripted)
        .Field("referencePixelsPerUnit", &Self::referencePixelsPerUnit, Stored | Scripted)
        .Field("dynamicPixelsPerUnit", &Self::dynamicPixelsPerUnit, Stored | Scripted);
}

void CanvasScaler::Apply() {
    Canvas* canvas = Owner().GetComponent<Canvas>();
    // A nested canvas is left untouched, even if it has a scaler of its own.
    if (!canvas || !canvas->IsRootCanvas()) return;
    const bool inWorld = canvas->GetRenderMode() == RenderMode::WorldSpace;
    // A world canvas has no display to match, so neither the scale mode nor the reference
    // resolution counts there.
    canvas->SetScaleFactor(inWorld ? dynamicPixelsPerUnit : FactorFor(canvas->DisplaySize()));
    canvas->SetReferencePixelsPerUnit(referencePixelsPerUnit);
}

void CanvasScaler::OnDisable() {
    // An object that is only being hidden keeps its scale, so that nothing is laid out again when it comes back.
    Canvas* canvas = Owner().GetComponent<Canvas>();
    if (canvas && !Enabled()) canvas->SetScaleFactor(1);
}

float CanvasScaler::FactorFor(Vector2 display) const {
    if (uiScaleMode == ScaleMode::ConstantPixelSize) return scaleFactor;
    // Sides below 1 count as 1, which rules out a division by zero. A 1600 by 600 display with an
    // 800 by 600 reference has ratios 2 and 1: `Expand` gives 1, `Shrink` gives 2, and matching at
    // 0.5 gives the square root of 2, about 1.41.
    const Vector2 ratio = display / glm::max(referenceResolution, Vector2(1));
    switch (screenMatchMode) {
        case ScreenMatchMode::Expand: return std::min(ratio.x, ratio.y);
        case ScreenMatchMode::Shrink: return std::max(ratio.x, ratio.y);
        // A geometric mean, so that twice the width and half the height cancel out.
        default: return std::pow(ratio.x, 1 - Clamp01(matchWidthOrHeight)) * std::pow(ratio.y, Clamp01(matchWidthOrHeight));
    }
}

}  // namespace noxa
