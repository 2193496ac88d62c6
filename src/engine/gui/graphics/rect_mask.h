#pragma once

#include "engine/gui/canvas/graphic_raycaster.h"

namespace noxa {

/// A component that draws by other means than a canvas, and wants to be cut by a `RectMask` all the same.
class Clippable {
public:
    /// `rect` is in the local space of the root canvas. It is not `valid` if nothing shows through the mask, and
    /// when the mask lets go.
    virtual void SetClipRect(Rect rect, bool valid) = 0;
    /// A mask above it was switched on or off, so it should look for its mask again.
    virtual void RecalculateClipping() = 0;

protected:
    ~Clippable() = default;
};

/// Cuts the graphics below it to its rectangle, and keeps those that lie outside from being drawn or hit.
class RectMask : public UiComponent, public RaycastFilter {
public:
    static void Describe(TypeBuilder<RectMask>& type);

    /// The nearest mask above an object that applies to it, or null.
    static RectMask* Above(const Transform& transform);

    /// What shows through it and the masks above it, in the local space of the root canvas. It has no area if
    /// nothing does.
    Rect ClipRect() const;

    /// The component, which implements `Clippable`, is told the rectangle before the frame is drawn: after every
    /// call of this, and whenever the rectangle or the component has moved. Graphics need no registration.
    void AddClippable(Component& clippable);
    /// Tells it at once that the rectangle is not valid.
    void RemoveClippable(Component& clippable);

    bool IsRaycastLocationValid(Vector2 screenPoint, const Camera* eventCamera) override;

private:
    friend class CanvasSystem;

    struct Registration {
        Ref<Component> component;
        std::optional<Rect> told;
        Vector3 position;
    };

    void OnEnable() override;
    void OnDisable() override;
    void OnRectChanged() override;
    void OnTransformChanged() override;

    bool Forget(const Component& clippable);
    void AnnounceSwitch();
    void Report();

    std::vector<Registration> m_Clippables;
};

/// What two rectangles share; it has no area if they do not meet.
Rect Intersection(const Rect& a, const Rect& b);

}  // namespace noxa
