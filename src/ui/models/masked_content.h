#pragma once

#include "engine/gui/graphics/rect_mask.h"

namespace noxa {

/// The base of components that draw with renderers inside a panel: while it is enabled it stays registered with the
/// nearest rectangle mask above it. A derived class calls the handlers that it overrides.
class MaskedContent : public UiComponent, public Clippable {
public:
    void RecalculateClipping() final;

    bool maskable = true;  ///< A change counts from the next registration.

protected:
    /// It has left its mask, or has registered with one that is yet to report.
    virtual void OnMaskChanged(bool masked) = 0;

    void OnEnable() override { RecalculateClipping(); }
    void OnDisable() override { RecalculateClipping(); }
    void OnParentChanged() override { RecalculateClipping(); }
    void OnCanvasChanged() override { RecalculateClipping(); }

private:
    Ref<RectMask> m_ParentMask;
};

}  // namespace noxa
