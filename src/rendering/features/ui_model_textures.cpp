/*
 * Draws 3D models into textures that raw images of the interface show. A UIRenderTextureRenderer
 * holds a model, its placement and its texture, and registers with the single UIModelStage, which
 * lends it a node and owns the one camera. Once a frame UIProcessRF calls BeginUIModelRedering,
 * which goes through the views that are active and on their canvas: the model is moved to the node
 * and its renderers prepared, then the camera is aimed at the node and rendered into the view's
 * texture. What was changed on a renderer is recorded in m_Borrowed and put back when it leaves
 * the model or the view is destroyed.
 */
#include "rendering/features/ui_model_textures.h"

#include "engine/core/pool.h"
#include "engine/core/service.h"
#include "engine/gfx/pipeline/render_pipeline.h"
#include "engine/gui/canvas/canvas_scaler.h"
#include "engine/gui/rect_transform.h"
#include "rendering/features/ui_process_feature.h"
#include "rendering/globals/shader_define.h"

namespace noxa {
namespace {

constexpr int kLargestTexture = 2048;
constexpr int kNodePlaces = 30;
constexpr float kNodeSpacing = 30, kNodeHeight = 100;

/// The texture starts with alpha 1. Each surface then lowers that just as it hides the colour behind it.
void BlendAlphaAsTransmission(Material& material) {
    // With a source factor of 0, the new alpha is the old one times the destination factor of the
    // colour. For a factor of one minus source alpha, a surface of alpha 0.25 drawn over 1 leaves
    // 0.75.
    if (material.HasProperty(ShaderDefine::srcBlendAlpha)) material.SetInt(ShaderDefine::srcBlendAlpha, 0);
    if (material.HasProperty(ShaderDefine::dstBlendAlpha) && material.HasProperty(ShaderDefine::dstBlend)) {
        material.SetInt(ShaderDefine::dstBlendAlpha, material.GetInt(ShaderDefine::dstBlend));
    }
}

// Capped before rounding, so 3000 gives 2048, while 300 gives 256. Anything below one pixel,
// negative values included, gives 0, which RequestRenderTexture takes as "no texture yet".
int TextureSide(float pixels) {
    return pixels >= 1 ? ClosestPowerOfTwo(TruncateToInt(std::min<float>(pixels, kLargestTexture))) : 0;
}

}  // namespace

void UIRawImageRenderer::Describe(TypeBuilder<UIRawImageRenderer>& type) {
    type.Field("Material", &UIRawImageRenderer::material, Stored)
        .Field("LayerName", &UIRawImageRenderer::LayerName, Stored);
}

void UIRenderTextureRenderer::Describe(TypeBuilder<UIRenderTextureRenderer>& type) {
    using Self = UIRenderTextureRenderer;
    type.Field("m_Scale", &Self::m_Scale, Stored)
        .Field("m_Offset", &Self::m_Offset, Stored)
        .Field("m_Angles", &Self::m_Angles, Stored)
        .Field("m_Orthographic", &Self::orthographic, Stored)
        .Property("model", &Self::Model, &Self::SetModel, Scripted)
        .Property("scale", &Self::Scale, &Self::SetScale, Scripted)
        .Property("offset", &Self::Offset, &Self::SetOffset, Scripted)
        .Property("angles", &Self::Angles, &Self::SetAngles, Scripted);
}

void UIRenderTextureRenderer::OnCreate() {
    m_RawImage = Owner().GetComponent<RawImage>();
    // A view without a raw image is never registered and gets no node. OnDestroy still runs
    // DelModelRenderer for it, whose steps all cope with that.
    if (m_RawImage) UIModelStage::Get().AddModelRenderer(*this);
}

void UIRenderTextureRenderer::OnDestroy() {
    UIModelStage::Get().DelModelRenderer(*this);
}

void UIRenderTextureRenderer::SetModel(Ref<SceneObject> model) {
    // The flag is combined, not assigned, so setting the same model again cannot clear a pending
    // update.
    m_ModelDirty |= Assign(m_Model, std::move(model));
}

void UIRenderTextureRenderer::SetScale(float scale) {
    m_Scale = scale;
    if (m_Model) m_Model->GetTransform().SetLocalScale(Vector3(scale));
}

void UIRenderTextureRenderer::SetOffset(Vector3 offset) {
    m_Offset = offset;
    if (m_Model) m_Model->GetTransform().SetLocalPosition(offset);
}

void UIRenderTextureRenderer::SetAngles(Vector3 angles) {
    m_Angles = angles;
    if (m_Model) m_Model->GetTransform().SetLocalEulerAngles(angles);
}

float UIRenderTextureRenderer::ScaleFactor() {
    // The search is repeated until a scaler is found, and the value is then kept even if the
    // scaler changes. A result of -1 makes the pixel size negative, so no texture is created.
    if (m_ScaleFactor == -1) {
        if (const auto* scaler = Owner().GetComponentInParent<CanvasScaler>()) m_ScaleFactor = scaler->scaleFactor;
    }
    return m_ScaleFactor;
}

bool UIRenderTextureRenderer::InView() {
    const Vector3 position = GetTransform().Position();
    // The corners are worked out again only after a move or after a handler has set the dirty
    // flag. Without a scaler the flag stays set, so the next call searches again.
    if (!m_InViewDirty && Approximately(position, m_LastPosition)) return m_InView;
    const CanvasScaler* scaler = Owner().GetComponentInParent<CanvasScaler>();
    if (!scaler) return false;
    m_InViewDirty = false;
    m_LastPosition = position;

    // The canvas's own rectangle, which covers the screen: on a screen of another shape than the reference
    // resolution, a scaler that expands makes the canvas larger than that resolution, and an image near its edge is
    // still in view.
    Rect canvas;
    if (const auto* area = scaler->Owner().GetComponent<RectTransform>()) {
        const std::array<Vector3, 4> corners = area->WorldCorners();
        canvas = Rect::MinMax(corners[0], corners[2]);
    } else {
        const Vector2 middle(scaler->GetTransform().Position());
        // The resolution is in canvas units and the scale brings it to world units: 1920 x 1080 at
        // scale 0.01 gives a half size of 9.6 x 5.4 around the middle.
        const Vector2 half = scaler->referenceResolution * Vector2(scaler->GetTransform().LossyScale()) / 2.f;
        canvas = Rect::MinMax(middle - half, middle + half);
    }
    const std::array<Vector3, 4> corners = GetRectTransform().WorldCorners();
    m_InView = canvas.Overlaps(Rect::MinMax(corners[0], corners[2]));
    return m_InView;
}

void UIRenderTextureRenderer::PlaceModel() {
    Transform& model = m_Model->GetTransform();
    // The parent comes first, since the three setters below write local values, which are relative
    // to it. They run on each update, so a placement that something else gave the model is
    // overwritten.
    if (model.Parent() != &m_Node->GetTransform()) model.SetParent(&m_Node->GetTransform());
    SetOffset(m_Offset);
    SetAngles(m_Angles);
    SetScale(m_Scale);
}

void UIRenderTextureRenderer::UpdateRenderModel(int layer) {
    if (!m_ModelDirty) return;
    ScratchList<Renderer*> renderers;
    if (m_Model) {
        PlaceModel();
        m_Model->CollectInChildren(renderers, Inactive::Include);
    }
    // With no model the list is empty, so everything borrowed is given back.
    GiveBackAllBut(renderers);

    // All are noted before any is moved, since two of them may share an object.
    const auto rendererOf = [](const Borrowed& borrowed) { return borrowed.renderer.Get(); };
    for (Renderer* renderer : renderers) {
        // A renderer noted earlier already has the stage's layer and changed materials. Noting it
        // again would record those as its original state, and the real one would be lost.
        if (std::ranges::count(m_Borrowed, renderer, rendererOf) > 0) continue;
        m_Borrowed.push_back({renderer, renderer->Owner().Layer(), renderer->SharedMaterials()});
    }
    for (Renderer* renderer : renderers) Prepare(*renderer, layer);
}

void UIRenderTextureRenderer::GiveBackAllBut(std::span<Renderer* const> kept) {
    std::erase_if(m_Borrowed, [&](const Borrowed& borrowed) {
        Renderer* renderer = borrowed.renderer.Get();
        // The entry of a destroyed renderer is just dropped, as there is nothing left to restore.
        if (!renderer) return true;
        if (std::ranges::count(kept, renderer) > 0) return false;
        renderer->Owner().SetLayer(borrowed.layer);
        renderer->SetSharedMaterials(borrowed.materials);
        return true;
    });
}

void UIRenderTextureRenderer::Prepare(Renderer& renderer, int layer) {
    renderer.Owner().SetLayer(layer);
    // The blend settings are written to the renderer's own materials; the shared ones noted in
    // m_Borrowed are what GiveBackAllBut puts back.
    for (const Ref<Material>& material : renderer.OwnMaterials()) {
        if (material) BlendAlphaAsTransmission(*material);
    }
}

RenderTexture* UIRenderTextureRenderer::RequestRenderTexture() {
    if (m_Texture) return m_Texture.Get();
    // Each side is rounded by itself: a rectangle of 300 x 200 at scale factor 1.5 is 450 x 300
    // pixels and gets a texture of 512 x 256. Later resizing has no effect until the texture is
    // released, which happens on disabling.
    const Vector2 pixels = GetRectTransform().GetRect().Size() * ScaleFactor();
    const int width = TextureSide(pixels.x), height = TextureSide(pixels.y);
    if (width == 0 || height == 0) return nullptr;

    m_Texture = RenderTexture::GetTemporary({width, height, 16});
    m_Texture->SetName("UIModelRT");
    m_RawImage->SetTexture(m_Texture);
    return m_Texture.Get();
}

void UIRenderTextureRenderer::ReleaseRenderTexture() {
    if (!m_Texture) return;
    RenderTexture::ReleaseTemporary(std::exchange(m_Texture, nullptr).Get());
    // The image must let go of the temporary texture, which may be handed to another user after
    // its release.
    if (m_RawImage) m_RawImage->SetTexture(UIProcessRF::DefaultTexture());
}

UIModelStage& UIModelStage::Get() {
    return Service<UIModelStage>();
}

void UIModelStage::AddModelRenderer(UIRenderTextureRenderer& view) {
    const UIProcessRF* feature = UIProcessRF::Instance();
    const UIRawImageRenderer settings = feature ? feature->rawImageRenderer : UIRawImageRenderer();
    m_Views.emplace_back(view);
    // This must precede TakeNode, which hangs new nodes under the root made here. The camera and
    // root take their settings from the view that triggers their creation; later views use only
    // the material.
    if (!m_Camera) InitModelCamera(settings);

    view.m_RawImage->SetMaterial(settings.material);
    view.m_RawImage->SetTexture(UIProcessRF::DefaultTexture());
    view.m_Node = TakeNode();
}

void UIModelStage::DelModelRenderer(UIRenderTextureRenderer& view) {
    std::erase(m_Views, &view);
    view.SetModel(nullptr);
    // No further update will run for this view, so its renderers are restored here and not in
    // UpdateRenderModel. The node is returned last, free for the next view.
    view.GiveBackAllBut({});
    view.ReleaseRenderTexture();
    if (view.m_RawImage) view.m_RawImage->SetMaterial(nullptr);
    if (view.m_Node) m_FreeNodes.push_back(std::exchange(view.m_Node, nullptr));
}

void UIModelStage::InitModelCamera(const UIRawImageRenderer& settings) {
    m_Root = SceneObject::Create("[UIRawImageRenderer]");
    m_Root->KeepAcrossScenes();
    m_Root->SetLayer(std::max(settings.Layer(), Layers::kDefault));

    SceneObject& object = SceneObject::Create("UIRawImageCamera", &m_Root->GetTransform());
    object.SetLayer(m_Root->Layer());
    Camera& camera = object.AddComponent<Camera>();
    // Disabled, so that it draws only when Draw renders it explicitly, once for each view and with
    // that view's target.
    camera.SetEnabled(false);
    camera.fieldOfView = 25;
    camera.orthographicSize = 1;
    camera.farClipPlane = 100;
    camera.cullingMask = settings.GetLayerMask();
    camera.clearMode = ClearMode::SolidColor;
    camera.backgroundColor = Color::black;
    camera.allowHdr = camera.allowMsaa = camera.useOcclusionCulling = false;
    camera.Data().renderPostProcessing = true;
    camera.Data().volumeLayerMask = LayerMask::OfLayer(Layers::kDefault);
    m_Camera = camera;
}

SceneObject& UIModelStage::TakeNode() {
    // Nodes destroyed while they were free are removed first, so the front one can be
    // dereferenced.
    std::erase(m_FreeNodes, nullptr);
    if (!m_FreeNodes.empty()) {
        SceneObject& oldest = *m_FreeNodes.front();
        m_FreeNodes.pop_front();
        return oldest;
    }
    const int number = m_NodesMade++;
    SceneObject& node = SceneObject::Create(Format("ID_{0}", number), &m_Root->GetTransform());
    node.SetLayer(m_Root->Layer());
    // Node 0 stands at x = 30, node 28 at 870, node 29 at 0, and node 30 at 30 again: the places
    // repeat after thirty nodes.
    node.GetTransform().SetLocalPosition({(number + 1) % kNodePlaces * kNodeSpacing, kNodeHeight, 0});
    return node;
}

void UIModelStage::BeginUIModelRedering() {
    // A copy, since moving a model runs its components' handlers.
    ScratchList<Ref<UIRenderTextureRenderer>> views;
    views.assign(m_Views.rbegin(), m_Views.rend());
    for (const Ref<UIRenderTextureRenderer>& view : views) {
        // Checked when its turn comes, not when the list is copied, so a view that an earlier Draw
        // disabled or destroyed is skipped.
        if (view && view->IsActiveAndEnabled() && view->InView()) Draw(*view);
    }
}

void UIModelStage::Draw(UIRenderTextureRenderer& view) {
    if (!m_Camera || !view.m_Node || !view.m_RawImage) return;
    // Runs before the model is tested, so that a view whose model was set to null still gives its
    // renderers back.
    view.UpdateRenderModel(m_Root->Layer());
    RenderTexture* target = view.m_Model ? view.RequestRenderTexture() : nullptr;
    if (!target) return;

    // The camera stands on the node itself, so it is the model's offset that brings it into sight:
    // an offset of z = 5 puts it five units ahead.
    m_Camera->GetTransform().SetPosition(view.m_Node->GetTransform().Position());
    m_Camera->targetTexture = target;
    m_Camera->orthographic = view.orthographic;
    RenderPipeline::RenderSingleCamera(*m_Camera);
}

void UIModelStage::EndUIModelRedering() {
    std::erase(m_Views, nullptr);
}

}  // namespace noxa
