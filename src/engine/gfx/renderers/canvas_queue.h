#pragma once

#include <optional>
#include <span>

#include "engine/core/signal.h"
#include "engine/gfx/resources/mesh.h"
#include "engine/gfx/shading/material.h"

namespace noxa {

class Camera;

/// One draw call of a canvas.
struct CanvasBatch {
    Ref<Mesh> mesh;
    int subMesh = 0;
    Ref<Material> material;  ///< Empty: `Material::DefaultUI()`.
    Ref<Texture> texture;    ///< "_MainTex"; empty leaves the material's.
    const PropertyBlock* properties = nullptr;

    /// In the mesh's own space. Shaders heed these two through `ClipCanvas` of "noxa/ui.glsl".
    std::optional<Rect> clipRect;
    bool alphaClip = false;  ///< Drops transparent pixels, so that a mask takes its picture's shape.

    StencilState stencil;  ///< Unless its test is `Disabled`, it takes the place of the shader's.
    bool writesColor = true;
};

/// Batches that are drawn one after another, and their place among other canvases and the transparent renderers.
struct CanvasDraw {
    std::span<const CanvasBatch> batches;  ///< They must stay as they are until the next collection.
    /// To the world; for an overlay, to the screen's pixels.
    Matrix4 toWorld;
    int layer = 0;  ///< A camera leaves out those that are not in its mask.
    int sortingLayerId = 0;
    int sortingOrder = 0;
    /// Among equal layers and orders the farther point draws first, and then the one that was added first.
    Vector3 sortPosition;
};

/// The way by which canvases get drawn.
class CanvasQueue {
public:
    /// Fires for each camera as it culls, and once more after all cameras for the overlays.
    static Signal<CanvasQueue&>& Collecting();

    /// Null while the overlays are collected.
    const Camera* GetCamera() const { return m_Camera; }
    void Add(const CanvasDraw& canvas) { m_Canvases.push_back(canvas); }

private:
    friend class VisibleSet;

    const Camera* m_Camera = nullptr;
    std::vector<CanvasDraw> m_Canvases;
};

}  // namespace noxa
