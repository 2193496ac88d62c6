#pragma once

#include "engine/gui/canvas/graphic_raycaster.h"

namespace noxa {

/// Shows the graphics below it only where the graphic on its own object is not transparent. It uses the stencil
/// buffer and costs two draw calls; `RectMask` is cheaper where a rectangle will do.
class Mask final : public UiComponent, public RaycastFilter {
public:
    static void Describe(TypeBuilder<Mask>& type);

    bool ShowMaskGraphic() const { return m_ShowMaskGraphic; }
    void SetShowMaskGraphic(bool show);

    bool IsRaycastLocationValid(Vector2 screenPoint, const Camera* eventCamera) override;

private:
    void OnEnable() override;
    void OnDisable() override;

    bool m_ShowMaskGraphic = true;
};

}  // namespace noxa
