#pragma once

namespace noxa {

/// A component inside a panel that sorts a canvas or a renderer of its own by the canvases above it.
class ICanvasOrderModifier {
public:
    /// The panel's canvas has a new sorting order. With `rebind`, canvases that were cached are to be looked up again.
    /// It is called on inactive objects too, and so possibly before `OnCreate`.
    virtual void OnCanvasOrderChanged(bool rebind) = 0;

protected:
    ~ICanvasOrderModifier() = default;
};

}  // namespace noxa
