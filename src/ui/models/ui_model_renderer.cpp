/*
 * Shows a model as a child of its object, clipped and sorted to suit the panel. Setters and canvas
 * changes mostly raise dirty flags, and Update then does the work in a fixed order. A model handed
 * over through SetRenderModel is let go of on clearing, while one that SetRenderModelByPath loaded
 * is destroyed; m_ModelFromAssetBundle records which it is. m_LoadWanted tells whether a model
 * that is still loading will be kept. Clipping and sorting go through AllRenderers, which
 * UpdateModel fills.
 */
#include "ui/models/ui_model_renderer.h"

#include "engine/gfx/lighting/light.h"
#include "engine/gfx/renderers/renderer.h"
#include "engine/gui/canvas/canvas.h"
#include "engine/gui/rect_transform.h"
#include "rendering/effects/scene_helpers.h"

namespace noxa {
namespace {

constexpr const char* kWorldShader = "QLV_Shaders/EnvCubeMap/CubeMap_Actor";
constexpr const char* kInterfaceShader = "UI/Models/EnvCubeMap/CubeMap_Actor";

OrderedMap<std::string, std::string> shadersToInterface{{kWorldShader, kInterfaceShader}};
OrderedMap<std::string, std::string> shadersToWorld{{kInterfaceShader, kWorldShader}};
Ref<Light> modelLight;

}  // namespace

void UIModelRenderer::Describe(TypeBuilder<UIModelRenderer>& type) {
    using R = UIModelRenderer;
    type.Field("LocalPosition", &R::LocalPosition, Stored | Scripted)
        .Field("LocalEulerAngles", &R::LocalEulerAngles, Stored | Scripted)
        .Field("LocalScale", &R::LocalScale, Stored | Scripted)
        .Field("AllRenderers", &R::AllRenderers, Scripted)
        .Field("RootCanvas", &R::RootCanvas, Scripted)
        .Field("NearCanvas", &R::NearCanvas, Scripted)
        .StaticField("UIScaleBase", &UIScaleBase, Scripted)
        .StaticField("ModelLayer", &ModelLayer, Scripted)
        .Property(
            "ModelTransform", [](R& self) { return self.m_ModelTransform; }, &R::SetModelTransform, Scripted)
        .Method(
            "SetModelDirty", [](R& self) { self.m_ModelDirty = true; }, Scripted)
        .Method(
            "SetModelClipDirty", [](R& self) { self.m_ClipDirty = true; }, Scripted)
        .Method(
            "SetSortInfoDirty", [](R& self) { self.m_SortDirty = true; }, Scripted)
        .Method("UpdateClipParent", &R::RecalculateClipping, Scripted)
        .Method("RecalculateClipping", &R::RecalculateClipping, Scripted)
        .Method("SetAllDirty", &R::SetAllDirty, Scripted)
        .Method("Clear", &R::Clear, Scripted)
        .Method("SetLuaCallBack", &R::SetLuaCallBack, Scripted)
        .Method("RotateModel", &R::RotateModel, Scripted)
        .Method("UpdateModel", &R::UpdateModel, Scripted)
        .Method("UpdateModelTrans", &R::UpdateModelTrans, Scripted)
        .Method("CaculateClipRect", &R::CaculateClipRect, Scripted)
        .Method("UpdateModelClip", &R::UpdateModelClip, Scripted)
        .Method("SetClipRect", &R::SetClipRect, Scripted)
        .Method("UpdateSortInfo", &R::UpdateSortInfo, Scripted)
        .Method("OnCanvasOrderChanged", &R::OnCanvasOrderChanged, Scripted)
        .Method("ExChangeShaders", &R::ExChangeShaders, Scripted)
        .Method("InitReflectionProbe", &R::InitReflectionProbe, Scripted)
        .Method("SetRenderModelByPath", &R::SetRenderModelByPath, Scripted)
        .Method("SetRenderModel", &R::SetRenderModel, Scripted)
        .Defaults(false);
    DescribeShortForms(type);
    DescribeKeptMembers(type);
}

// These overloads take one number as the scale and use it for the three axes, so 2 becomes (2, 2,
// 2). Both forms of SetRenderModel pass false, which leaves the model's lifetime to the caller;
// the longer one ignores its camera size and its last flag.
void UIModelRenderer::DescribeShortForms(TypeBuilder<UIModelRenderer>& type) {
    using R = UIModelRenderer;
    using V3 = Vector3;
    type.Method(
            "SetRenderModel",
            [](R& self, Ref<Transform> model, V3 p, V3 a, float scale) {
                self.SetRenderModel(model, p, a, V3(scale), false);
            },
            Scripted)
        .Method(
            "SetRenderModel",
            [](R& self, Ref<Transform> model, V3 p, V3 a, float /*cameraSize*/, float scale, bool /*ifFromActor*/) {
                self.SetRenderModel(model, p, a, V3(scale), false);
            },
            Scripted)
        .Defaults(false)
        .Method(
            "SetRenderModelByPath",
            [](R& self, std::string bundle, std::string asset, V3 p, V3 a, float scale, Function done) {
                self.SetRenderModelByPath(bundle, asset, p, a, V3(scale), done);
            },
            Scripted);
}

/// Members that scripts use, and that change nothing in the picture.
void UIModelRenderer::DescribeKeptMembers(TypeBuilder<UIModelRenderer>& type) {
    using R = UIModelRenderer;
    // Zero angles count as not set: reading LightEulerAngles then gives the default.
    // SetRenderModel and Clear zero them, and so bring the default back.
    type.StaticField("DefaultLLightEulerAngles", &DefaultLLightEulerAngles, Scripted)
        .StaticField("_3DShader_UI", &shadersToInterface, Scripted)
        .StaticField("_UIShader_3D", &shadersToWorld, Scripted)
        .StaticField("ModelLight", &modelLight, Scripted)
        .Property(
            "LightEulerAngles",
            [](R& self) {
                return Approximately(self.m_LightEulerAngles, {}) ? DefaultLLightEulerAngles : self.m_LightEulerAngles;
            },
            [](R& self, Vector3 angles) { self.m_LightEulerAngles = angles; }, Scripted);
    for (const char* name :
         {"SetModelTransDirty", "SetModelLightDirty", "UpdateModelLight", "Cull", "SetClipSoftness"}) {
        type.Method(
            name, [](R&, Varargs) {}, Scripted);
    }
}

void UIModelRenderer::OnEnable() {
    MaskedContent::OnEnable();
    if (m_ModelTransform) m_ModelTransform->Owner().SetActive(true);
    SetAllDirty();
}

void UIModelRenderer::OnDisable() {
    MaskedContent::OnDisable();
    // The model is switched off itself, because it becomes a child only in UpdateModel, and
    // disabling just this component would not hide a child.
    if (m_ModelTransform) m_ModelTransform->Owner().SetActive(false);
}

void UIModelRenderer::OnParentChanged() {
    // Comes first, so that a clip rectangle set during the new registration is converted with the
    // new root canvas.
    ForgetCanvases();
    MaskedContent::OnParentChanged();
}

void UIModelRenderer::Update() {
    m_ClipDirty |= GetTransform().HasChanged();
    GetTransform().SetHasChanged(false);
    // The order matters: UpdateModel gives the model its parent, to which the local placement
    // refers, and fills AllRenderers for the last two steps. Each flag is lowered before its step,
    // so that one raised again by the step itself lasts until the next frame.
    if (std::exchange(m_ModelDirty, false)) UpdateModel();
    if (std::exchange(m_TransDirty, false)) UpdateModelTrans();
    if (std::exchange(m_ClipDirty, false)) UpdateModelClip();
    if (std::exchange(m_SortDirty, false)) UpdateSortInfo();
}

void UIModelRenderer::SetRenderModel(Ref<Transform> model, Vector3 position, Vector3 angles, Vector3 scale,
                                     bool fromAssetBundle) {
    m_LightEulerAngles = {};
    LocalPosition = position;
    LocalEulerAngles = angles;
    LocalScale = scale;
    if (model == m_ModelTransform) m_ModelFromAssetBundle = false;  // It must survive being set again.
    // Goes by the flag of the former model, so m_ModelFromAssetBundle may take its new value only
    // afterwards.
    OnRenderModelClear();
    m_ModelFromAssetBundle = fromAssetBundle;
    if (!fromAssetBundle) m_LoadWanted = false;
    SetModelTransform(model);
    m_TransDirty = true;
    m_LoadCallBack(model);
    // A load that is no longer wanted still gets this far: its model is set and reported, and then
    // Clear destroys it, so that the load callback is followed by the clear callback.
    if (fromAssetBundle && !m_LoadWanted) Clear();
}

void UIModelRenderer::SetRenderModelByPath(const std::string& bundle, const std::string& asset, Vector3 position,
                                           Vector3 angles, Vector3 scale, Function callback) {
    LocalPosition = position;
    LocalEulerAngles = angles;
    LocalScale = scale;
    m_LoadWanted = true;
    // The former model stays until the new one arrives. The placement is read from the fields at
    // that time, so changes that scripts make to them during the load still count, as do turns by
    // RotateModel while there is no model.
    m_Request.Send(*this, bundle, asset,
                   {[this](SceneObject& model) {
                        SetRenderModel(model.GetTransform(), LocalPosition, LocalEulerAngles, LocalScale, true);
                    },
                    [callback](SceneObject* model, bool latest) {
                        // A failed load calls back with null, and a request that a newer one has
                        // overtaken does not call back.
                        if (latest) callback(model);
                    }});
}

void UIModelRenderer::SetLuaCallBack(Function onLoad, Function onClear) {
    m_LoadCallBack = std::move(onLoad);
    m_ClearCallBack = std::move(onClear);
}

void UIModelRenderer::Clear() {
    m_LightEulerAngles = LocalEulerAngles = {};
    LocalPosition = LocalScale = Vector3(1);
    // Must run before the flags are lowered, since m_ModelFromAssetBundle decides whether the
    // model is destroyed. The lowered m_LoadWanted then makes a load under way clear itself on
    // arrival.
    OnRenderModelClear();
    m_ModelFromAssetBundle = m_LoadWanted = false;
}

void UIModelRenderer::RotateModel(float x, float y, float z) {
    if (m_ModelTransform) return m_ModelTransform->Rotate({x, y, z});
    const Vector3 sum = LocalEulerAngles + Vector3(x, y, z) * kRadToDeg;
    // The remainder keeps its sign: 370 becomes 10, and -370 becomes -10.
    LocalEulerAngles = {std::fmod(sum.x, 360.f), std::fmod(sum.y, 360.f), std::fmod(sum.z, 360.f)};
}

void UIModelRenderer::UpdateModel() {
    if (!m_ModelTransform) return;
    SceneObject& model = m_ModelTransform->Owner();
    m_ModelTransform->SetParent(&GetTransform());
    PrepareForInterface(model, ModelLayer);
    if (auto* scaler = model.GetComponent<ModelScale>()) scaler->SetEnabled(false);
    // The list is a snapshot: renderers added to the model later are clipped and sorted only after
    // UpdateModel has run again.
    AllRenderers = AllRenderersOf(model);
    ExChangeShaders(true);
}

// Positions and scales are multiplied by UIScaleBase, and angles are not: with a base of 100, a
// position of (0, -1, 0) becomes (0, -100, 0).
void UIModelRenderer::UpdateModelTrans() {
    if (m_ModelTransform)
        PlaceLocally(*m_ModelTransform, LocalPosition * UIScaleBase, LocalEulerAngles, LocalScale * UIScaleBase);
}

// Intersects the box around the object's corners with the mask's area, or with itself if there is
// no mask. A box from (0, 0) to (4, 2) and a mask from (1, -1) to (3, 5) give (1, 0, 3, 2).
void UIModelRenderer::CaculateClipRect() {
    Vector2 low(kInfinity), high(-kInfinity);
    for (const Vector3& corner : GetRectTransform().WorldCorners()) {
        low = glm::min(low, Vector2(corner));
        high = glm::max(high, Vector2(corner));
    }
    const Vector4 mask = m_ClipArea.value_or(Vector4(low, high));
    m_FixedClipArea = {glm::max(low, Vector2(mask)), glm::min(high, Vector2(mask.z, mask.w))};
}

void UIModelRenderer::UpdateModelClip() {
    CaculateClipRect();
    EditBlocks(AllRenderers, [this](PropertyBlock& block) {
        // Clipping is on even without a mask, as the object's own rectangle still bounds the
        // model.
        block.SetFloat("_UseUIAlphaClip", 1);
        block.SetVector("_ClipRect", m_FixedClipArea);
    });
}

void UIModelRenderer::UpdateSortInfo() {
    UpdateCanvas();
    for (const auto& renderer : AllRenderers) {
        if (!renderer || !NearCanvas) continue;
        // The nearest canvas counts, not the root, so that a part with a sorting order of its own
        // passes it on to the model. Without a canvas the renderers keep their order.
        renderer->sortingLayerId = NearCanvas->SortingLayerId();
        renderer->sortingOrder = NearCanvas->SortingOrder();
    }
}

// Only stores the area, in world units, for the next Update. An invalid rectangle, or a missing
// canvas, leaves the object's own rectangle as the limit.
void UIModelRenderer::SetClipRect(Rect rect, bool valid) {
    UpdateCanvas();
    m_ClipArea = valid && RootCanvas ? std::optional(ClipAreaOf(rect, *RootCanvas)) : std::nullopt;
    m_ClipDirty = true;
}

void UIModelRenderer::OnCanvasOrderChanged(bool rebind) {
    if (rebind) ForgetCanvases();
    m_SortDirty = true;
}

// Setting the model that is already there marks nothing. A former model is neither cleared nor
// destroyed here; SetRenderModel sees to that beforehand.
void UIModelRenderer::SetModelTransform(Ref<Transform> model) {
    if (Assign(m_ModelTransform, std::move(model))) SetAllDirty();
}

void UIModelRenderer::OnRenderModelClear() {
    // The member is emptied first, so that the clear callback finds no model. That callback runs
    // even if there was none.
    Transform* model = std::exchange(m_ModelTransform, nullptr).Get();
    if (model && m_ModelFromAssetBundle) {
        model->Owner().Destroy();
    } else {
        ExChangeShaders(false);
    }
    AllRenderers.clear();
    // Once more a little later, when the parts that scripts add to the next model are there.
    CallLater(0.1f, [this] { SetAllDirty(); });
    m_ClearCallBack();
}

void UIModelRenderer::ForgetCanvases() {
    RootCanvas = NearCanvas = nullptr;
    // The clip area depends on the root canvas and the sorting on the nearest one, so both are due
    // again.
    m_ClipDirty = m_SortDirty = true;
}

void UIModelRenderer::UpdateCanvas() {
    if (RootCanvas && NearCanvas) return;
    NearCanvas = Canvas::Above(&GetTransform());
    RootCanvas = NearCanvas ? &NearCanvas->RootCanvas() : nullptr;
}

}  // namespace noxa
