#pragma once

#include <vector>

#include "engine/gui/graphics/graphic.h"
#include "engine/reflect/event.h"
#include "ui/models/masked_content.h"
#include "ui/panels/canvas_order_modifier.h"

// Components that make an effect inside a panel behave like a graphic.
namespace noxa {

class Renderer;

/// On an effect's root: sorts the renderers that the effect had at its creation just above the nearest canvas, and
/// hands their shaders "_UseUIRectClip" and "_ClipRect". It hides the effect by clipping all of it.
class UIParticleRenderer final : public UiComponent, public ICanvasOrderModifier {
public:
    static void Describe(TypeBuilder<UIParticleRenderer>& type);

    /// `rect` is in the space of the root canvas.
    void EnableRectClipping(Rect rect);
    void DisableRectClipping();
    void UpdateCull(bool hidden);
    void SetAllDirty();
    void SetRelativeSortingOrder(int order);
    void OnCanvasOrderChanged(bool /*rebind*/) override { ChangeRendererSorting(); }

    bool cull = false;  ///< Writing it only stores it.

private:
    void OnCreate() override;
    void OnEnable() override { SetAllDirty(); }
    void OnParentChanged() override { SetAllDirty(); }
    void OnCanvasChanged() override { SetAllDirty(); }

    void ChangeRendererSorting() const;
    void UpdateMaterialsClipRect() const;

    int m_RelativeSortingOrder = 1;
    bool m_HasRectClipping = false;
    Vector4 m_ClipArea;
    std::vector<Ref<Renderer>> m_Renderers;
};

/// Passes the mask above it on to its object's `UIParticleRenderer`, and hides the effect while it lies outside.
class UIParticleEffect final : public MaskedContent {
public:
    static void Describe(TypeBuilder<UIParticleEffect>& type);

    void SetClipRect(Rect rect, bool valid) override;

    Event<bool> onCullStateChanged;

private:
    void OnMaskChanged(bool masked) override { UpdateCull(masked); }
    void UpdateCull(bool hidden);
};

/// Draws nothing, but can be hit.
class Empty4Raycast final : public Graphic {
    void OnPopulateMesh(VertexBuilder&) override {}
};

}  // namespace noxa
