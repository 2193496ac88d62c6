#pragma once

#include <memory>

#include "engine/gui/graphics/vertex_builder.h"
#include "engine/gui/ui_component.h"

namespace noxa {

class Camera;
class CanvasBatcher;
class CanvasQueue;

enum class RenderMode {
    ScreenSpaceOverlay,  ///< Covers the screen, over all cameras; a world unit is a pixel.
    ScreenSpaceCamera,   ///< Fills the view of `WorldCamera` at `PlaneDistance`. Without a camera it is an overlay.
    WorldSpace,          ///< Stands wherever its transform puts it.
};
void Describe(TypeBuilder<RenderMode>& type);

/// Draws the graphics below it, in hierarchy order and in as few calls as that order allows.
///
/// A canvas inside another takes the mode, camera and scale of the outermost, its root. It is drawn as a part of the
/// enclosing one unless it overrides the sorting; it then has an order of its own, and masks above it do not apply.
/// Disabling a canvas hides everything below it.
class Canvas final : public UiComponent {
public:
    static void Describe(TypeBuilder<Canvas>& type);

    Canvas();
    ~Canvas() override;

    /// The nearest enabled canvas on a transform or above it.
    static Canvas* Above(const Transform* transform);
    /// Carries out the pending layouts and mesh rebuilds now, not just before the frame is drawn.
    static void ForceUpdateCanvases();

    /// Whether it is active, and neither it nor a canvas above it is disabled.
    bool IsShown() const;
    bool IsRootCanvas() const { return !Above(GetTransform().Parent()); }
    Canvas& RootCanvas() const;
    /// The canvas that draws this one's graphics: itself if it is a root or overrides the sorting.
    Canvas& SortingCanvas() const;

    /// These read as the root's.
    RenderMode GetRenderMode() const { return RootCanvas().m_RenderMode; }
    Camera* WorldCamera() const;
    float PlaneDistance() const { return RootCanvas().m_PlaneDistance; }
    /// Screen pixels to a local unit. In world space it only sets how finely text is rasterised.
    float ScaleFactor() const { return RootCanvas().m_ScaleFactor; }
    /// A sprite with so many pixels to its unit shows one pixel to a local unit.
    float ReferencePixelsPerUnit() const { return RootCanvas().m_ReferencePixelsPerUnit; }
    /// Whether graphics on a screen-space canvas move their edges to whole pixels.
    bool PixelPerfect() const { return RootCanvas().m_PixelPerfect; }
    void SetRenderMode(RenderMode mode);
    void SetWorldCamera(Ref<Camera> camera);
    void SetPlaneDistance(float distance);
    void SetScaleFactor(float factor);
    void SetReferencePixelsPerUnit(float pixels);
    void SetPixelPerfect(bool pixelPerfect);

    bool IsOverlay() const;
    /// The camera to give to `RectMapping`: none for an overlay, and the main one for a world canvas without its own.
    Camera* EventCamera() const;
    /// The size in pixels of the screen, or of the camera's view.
    Vector2 DisplaySize() const;

    bool OverrideSorting() const { return m_OverrideSorting; }
    void SetOverrideSorting(bool overrides);
    /// These read as those of `SortingCanvas`.
    int SortingOrder() const { return SortingCanvas().m_SortingOrder; }
    const std::string& SortingLayerName() const { return SortingCanvas().m_SortingLayerName; }
    int SortingLayerId() const;
    void SetSortingOrder(int order) { m_SortingOrder = order; }
    void SetSortingLayerName(std::string name) { m_SortingLayerName = std::move(name); }

    /// Bits of `ShaderChannels`.
    int AdditionalShaderChannels() const { return m_Channels; }
    void SetAdditionalShaderChannels(int channels);

    /// The draw calls that it took in the latest frame.
    int BatchCount() const;

    /// Says that something drawn at a transform has moved, changed or gone.
    static void Invalidate(const Transform& transform);
    /// The same for a change that also reaches the canvases nested below it.
    static void InvalidateTree(const Transform& transform);

private:
    friend class CanvasSystem;
    friend class Graphic;

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void OnParentChanged() override;
    void OnCanvasChanged() override { m_Dirty = true; }

    bool SortsItself() const { return m_OverrideSorting || IsRootCanvas(); }
    void AnnounceChange();
    void FitToDisplay();
    void Batch();
    void Submit(CanvasQueue& queue) const;

    RenderMode m_RenderMode = RenderMode::ScreenSpaceOverlay;
    Ref<Camera> m_WorldCamera;
    float m_PlaneDistance = 100;
    float m_ScaleFactor = 1;
    float m_ReferencePixelsPerUnit = 100;
    bool m_PixelPerfect = false;
    bool m_OverrideSorting = false;
    int m_SortingOrder = 0;
    std::string m_SortingLayerName = "Default";
    int m_Channels = 0;

    std::unique_ptr<CanvasBatcher> m_Batcher;
    bool m_Dirty = true;
};

}  // namespace noxa
