#pragma once

#include "engine/gui/ui_component.h"

namespace noxa {

class Camera;
class Canvas;
class Graphic;

/// A component that implements this decides where pointers may hit the graphics of its object and those below it.
class RaycastFilter {
public:
    virtual bool IsRaycastLocationValid(Vector2 screenPoint, const Camera* eventCamera) = 0;

protected:
    ~RaycastFilter() = default;
};

struct GraphicHit {
    Ref<Graphic> graphic;
    int depth = 0;       ///< Its place in the canvas's drawing order; a greater one is on top.
    float distance = 0;  ///< From the camera; 0 on an overlay.
    Vector3 worldPosition;
};

/// Lets pointers hit the graphics that the canvas on its object draws. A nested canvas that overrides the sorting
/// needs one of its own.
class GraphicRaycaster final : public UiComponent {
public:
    static void Describe(TypeBuilder<GraphicRaycaster>& type);

    /// Those that are active and enabled, oldest first.
    static const std::vector<Ref<GraphicRaycaster>>& All();

    Canvas* GetCanvas() const;
    Camera* EventCamera() const;

    /// Appends the ray-cast targets whose rectangles lie under a screen point, the topmost first. Canvas groups, masks
    /// and other `RaycastFilter`s have their say; what a graphic draws does not matter.
    void Raycast(Vector2 screenPoint, std::vector<GraphicHit>& hits) const;

    /// Whether a graphic that is seen from behind is missed.
    bool ignoreReversedGraphics = true;

private:
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace noxa
