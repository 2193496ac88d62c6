#pragma once

#include "engine/gui/ui_component.h"

namespace noxa {

/// Sets the scale of the root canvas on its object, so that one layout serves every screen.
class CanvasScaler final : public UiComponent {
public:
    enum class ScaleMode { ConstantPixelSize, ScaleWithScreenSize };
    enum class ScreenMatchMode {
        MatchWidthOrHeight,
        Expand,  ///< The canvas is never smaller than the reference.
        Shrink,  ///< It is never larger.
    };

    static void Describe(TypeBuilder<CanvasScaler>& type);

    /// Changes to the fields take effect before the frame is drawn, or with this call.
    void Apply();

    ScaleMode uiScaleMode = ScaleMode::ConstantPixelSize;
    float scaleFactor = 1;  ///< For `ConstantPixelSize`.
    Vector2 referenceResolution{800, 600};
    ScreenMatchMode screenMatchMode = ScreenMatchMode::MatchWidthOrHeight;
    float matchWidthOrHeight = 0;  ///< 0 follows the width, 1 the height.
    float referencePixelsPerUnit = 100;
    float dynamicPixelsPerUnit = 1;  ///< How finely a world canvas rasterises its text.

private:
    void OnEnable() override { Apply(); }
    void OnDisable() override;

    float FactorFor(Vector2 display) const;
};

void Describe(TypeBuilder<CanvasScaler::ScaleMode>& type);
void Describe(TypeBuilder<CanvasScaler::ScreenMatchMode>& type);

}  // namespace noxa
