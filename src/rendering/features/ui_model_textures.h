#pragma once

#include <deque>

#include "engine/gfx/cameras/camera.h"
#include "engine/gfx/renderers/renderer.h"
#include "engine/gui/graphics/raw_image.h"
#include "engine/scene/scene_object.h"

namespace noxa {

/// How models are shown in raw images; a setting of `UIProcessRF`.
struct UIRawImageRenderer {
    static void Describe(TypeBuilder<UIRawImageRenderer>& type);

    int Layer() const { return m_Layer == -1 ? Layers::NameToLayer(LayerName) : m_Layer; }
    LayerMask GetLayerMask() const { return m_LayerMask != 0 ? m_LayerMask : LayerMask::Of({LayerName}); }

    /// For the raw images. The alpha of their textures is how much of the panel shows through the model.
    Ref<Material> material;
    std::string LayerName;  ///< Of the models and the hidden camera.
    /// Once set, these take the place of what the name gives.
    int m_Layer = -1;
    LayerMask m_LayerMask;
};

/// Shows a model in its object's raw image. The model is moved to a node far from the scene, and drawn from there in
/// every frame in which the image is on its canvas. The texture keeps the size that it first needed.
///
/// Scripts give it its model, as a panel does for the item that was tapped: `preview.model = object`.
class UIRenderTextureRenderer : public UiComponent {
public:
    static void Describe(TypeBuilder<UIRenderTextureRenderer>& type);

    /// A model that is replaced gets its layers and materials back, and stays under the node for its owner to move.
    SceneObject* Model() const { return m_Model.Get(); }
    void SetModel(Ref<SceneObject> model);
    /// Once set it stays so, and the model is prepared in every frame: renderers that it gains are picked up.
    bool ModelDirty() const { return m_ModelDirty; }
    void SetModelDirty(bool dirty) { m_ModelDirty = dirty; }

    /// The model's placement as seen from the camera, which looks along z.
    float Scale() const { return m_Scale; }
    Vector3 Offset() const { return m_Offset; }
    Vector3 Angles() const { return m_Angles; }
    void SetScale(float scale);
    void SetOffset(Vector3 offset);
    void SetAngles(Vector3 angles);

    /// That of the canvas scaler above it, as first read; -1 while there is none.
    float ScaleFactor();
    /// Whether it overlaps the rectangle of the canvas that its scaler stands on, which covers the screen.
    bool InView();
    SceneObject* RenderTargetNode() const { return m_Node.Get(); }

    bool orthographic = false;

private:
    friend class UIModelStage;

    /// A renderer of the model, with what it had before it was prepared.
    struct Borrowed {
        Ref<Renderer> renderer;
        int layer;
        std::vector<Ref<Material>> materials;
    };

    void OnCreate() override;
    void OnDisable() override { ReleaseRenderTexture(); }
    void OnDestroy() override;
    void OnRectChanged() override { m_InViewDirty = true; }
    void OnParentChanged() override { m_InViewDirty = true; }
    void OnCanvasChanged() override { m_InViewDirty = true; }

    void PlaceModel();
    void UpdateRenderModel(int layer);
    void GiveBackAllBut(std::span<Renderer* const> kept);
    void Prepare(Renderer& renderer, int layer);
    /// Null while the rectangle is less than a pixel.
    RenderTexture* RequestRenderTexture();
    void ReleaseRenderTexture();

    float m_Scale = 1;
    Vector3 m_Offset;
    Vector3 m_Angles;
    Ref<SceneObject> m_Model;
    bool m_ModelDirty = false;
    std::vector<Borrowed> m_Borrowed;

    Ref<RawImage> m_RawImage;
    Ref<RenderTexture> m_Texture;
    Ref<SceneObject> m_Node;
    float m_ScaleFactor = -1;

    bool m_InView = true;
    bool m_InViewDirty = true;
    Vector3 m_LastPosition;
};

/// The hidden place where the interface's models stand, a node for each, and the one camera that draws them in turn.
class UIModelStage {
public:
    static UIModelStage& Get();

    /// Gives it a node, and its raw image the material and a black texture.
    void AddModelRenderer(UIRenderTextureRenderer& view);
    void DelModelRenderer(UIRenderTextureRenderer& view);

    /// `UIProcessRF` calls these around each frame that draws the interface.
    void BeginUIModelRedering();
    void EndUIModelRedering();

private:
    void InitModelCamera(const UIRawImageRenderer& settings);
    SceneObject& TakeNode();
    void Draw(UIRenderTextureRenderer& view);

    Ref<SceneObject> m_Root;
    Ref<Camera> m_Camera;
    int m_NodesMade = 0;
    std::deque<Ref<SceneObject>> m_FreeNodes;
    std::vector<Ref<UIRenderTextureRenderer>> m_Views;
};

}  // namespace noxa
