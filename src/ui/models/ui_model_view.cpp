/*
 * Draws a model with the cameras of `m_Shots` into temporary textures, which one material combines
 * in the object's raw image. Pose and projection are kept in fields: `ApplySettings` passes them
 * to the model and the cameras, while `AdjustModel` also attaches the model to the view's root and
 * readies it for drawing. Models set directly and loaded ones both pass through `SetRenderModel`
 * and `SetModel`. Cameras are made at the first enabling and kept; textures are taken at enabling
 * and given back at disabling. The views share a `ModelStage`, under which their roots stand side
 * by side.
 */
#include "ui/models/ui_model_view.h"

#include "engine/core/service.h"
#include "engine/gfx/cameras/camera.h"
#include "engine/gfx/device/screen.h"
#include "engine/gfx/renderers/renderer.h"
#include "engine/gfx/shading/shader.h"
#include "engine/gui/events/pointer_event_data.h"
#include "engine/gui/graphics/raw_image.h"
#include "engine/gui/rect_transform.h"
#include "engine/reflect/message.h"
#include "engine/reflect/registry.h"
#include "engine/scene/template.h"
#include "framework/app_const.h"
#include "rendering/effects/parts_of.h"
#include "rendering/quality/scene_performance.h"

namespace noxa {
namespace {

// The cameras draw this layer alone, so whatever they are to show has to be put on it.
constexpr std::string_view kLayer = "UIModel";
// Handed to the performance manager while a view with `AutoSetShadowDistance` is enabled.
constexpr float kShadowDistance = 4;

/// Where the models of all views stand, side by side and far from the world.
struct ModelStage {
    // Made when first needed, together with the probe that serves all views. It is kept across
    // scenes because the roots of the views hang under it.
    Transform& Root() {
        if (root) return *root;
        SceneObject& object = SceneObject::Create("UIModelRoot");
        object.KeepAcrossScenes();
        AddModelProbe(object);
        return *(root = object.GetTransform());
    }

    Ref<Transform> root;
    int nextIndex = 0;
    // What scripts read and write as `ModelLayer`. The code here goes by `kLayer`, so writing this
    // does not move models or cameras to another layer.
    std::string layerForScripts{kLayer};
};

/// The actor's parts belong to the world layer, so they are known here by name.
std::vector<Ref<Component>> ActorPartsOf(const SceneObject& model) {
    // If no type is registered under this name, the filter below removes everything and the list
    // comes back empty.
    const Type* partType = TypeRegistry::Get().Find("ActorPartType");
    std::vector<Ref<Component>> parts = PartsOf<Component>(model, Inactive::Include);
    std::erase_if(parts, [&](const auto& part) { return !partType || !part->GetType().Is(*partType); });
    return parts;
}

}  // namespace

// Binds a setting whose change shows at once: the setter stores the value and calls
// `ApplySettings`. The field is a template argument, so the two lambdas need no capture.
template <auto Field>
void UIModelView::DescribeSetting(TypeBuilder<UIModelView>& type, std::string_view name) {
    using Setting = std::remove_reference_t<decltype(std::declval<UIModelView&>().*Field)>;
    type.Property(
        name, [](UIModelView& self) { return self.*Field; },
        [](UIModelView& self, Setting value) {
            self.*Field = value;
            self.ApplySettings();
        },
        Stored | Scripted);
}

void UIModelView::Describe(TypeBuilder<UIModelView>& type) {
    using V = UIModelView;
    DescribeSetting<&V::m_LocalScale>(type, "LocalScale");
    DescribeSetting<&V::m_LocalPosition>(type, "LocalPosition");
    DescribeSetting<&V::m_LocalEulerAngles>(type, "LocalEulerAngles");
    DescribeSetting<&V::m_Orthographic>(type, "orthographic");
    DescribeSetting<&V::m_Fov>(type, "FOV");
    // Writing these plain fields applies nothing by itself. `EnableLight` and `LightPrefab` are
    // read in `OnCreate`, `AutoSetShadowDistance` in `OnEnable`, `enableRotate` at each drag, and
    // the light direction and shadow colour when `ShowShadows` runs.
    type.Field("LocalLightDir", &V::LocalLightDir, Stored | Scripted)
        .Field("LocalShadowColor", &V::LocalShadowColor, Stored | Scripted)
        .Field("AutoSetShadowDistance", &V::AutoSetShadowDistance, Stored | Scripted)
        .Field("enableRotate", &V::enableRotate, Stored | Scripted)
        .Field("EnableLight", &V::EnableLight, Stored | Scripted)
        .Field("LightPrefab", &V::LightPrefab, Stored | Scripted)
        .Field("AllRenderers", &V::AllRenderers, Scripted)
        .Field("AllPartTypes", &V::AllPartTypes, Scripted)
        .Property(
            "Model", [](V& self) { return self.m_Model; }, &V::SetModel, Scripted)
        .StaticProperty(
            "ModelLayer", [] { return Service<ModelStage>().layerForScripts; },
            [](std::string layer) { Service<ModelStage>().layerForScripts = layer; }, Scripted)
        .Method(
            "InitReflectionProbe", [](V&) { Service<ModelStage>().Root(); }, Scripted)
        .Method("OnDrag", &V::OnDrag, Scripted)
        .Method("Clear", &V::Clear, Scripted)
        .Method("SetModelDirty", &V::SetModelDirty, Scripted)
        .Method("SetRenderModel", &V::SetRenderModel, Scripted)
        .Method("SetRenderModelByPath", &V::SetRenderModelByPath, Scripted);
    DescribeShortForms(type);
}

// Overloads that fill in what a script leaves out. Light direction and shadow colour fall back to
// the values the view holds at the time of the call. A model that is handed over is shown without
// shadow; a loaded one gets a shadow unless the call says otherwise.
void UIModelView::DescribeShortForms(TypeBuilder<UIModelView>& type) {
    using V = UIModelView;
    using Name = const std::string&;
    using V3 = Vector3;
    // Static, so that the lambdas below can use it without a capture and stay free of state.
    static constexpr auto set = [](V& self, Transform& model, V3 position, V3 angles, V3 scale) {
        self.SetRenderModel(model, position, angles, scale, self.LocalLightDir, self.LocalShadowColor, false, false);
    };
    static constexpr auto load = [](V& self, Name bundle, Name asset, V3 position, V3 angles, V3 scale, bool shadow,
                                    Function done) {
        self.SetRenderModelByPath(bundle, asset, position, angles, scale, self.LocalLightDir, self.LocalShadowColor,
                                  shadow, done);
    };
    // Among these overloads, the one with `cameraSize` and `ifFromActor` takes the same arguments
    // as `UIModelScript::SetRenderModel`, but ignores those two. A single number as scale is
    // spread over the three axes.
    type.Method("SetRenderModel", set, Scripted)
        .Method(
            "SetRenderModel",
            [](V& self, Transform& model, V3 p, V3 a, float scale) { set(self, model, p, a, V3(scale)); }, Scripted)
        .Method(
            "SetRenderModel",
            [](V& self, Transform& model, V3 p, V3 a, float /*cameraSize*/, float scale, bool /*ifFromActor*/) {
                set(self, model, p, a, V3(scale));
            },
            Scripted)
        .Defaults(false)
        .Method(
            "SetRenderModel",
            [](V& self, Transform& model, V3 p, V3 a, V3 scale, V3 light, Color color) {
                // The light and colour given here are stored, so later calls of the shorter forms
                // use them as well.
                self.SetRenderModel(model, p, a, scale, light, color, false, false);
            },
            Scripted)
        .Method("SetRenderModelByPath", load, Scripted)
        .Method(
            "SetRenderModelByPath",
            [](V& self, Name bundle, Name asset, V3 p, V3 a, V3 scale, Function done) {
                load(self, bundle, asset, p, a, scale, true, done);
            },
            Scripted)
        .Method(
            "SetRenderModelByPath",
            [](V& self, Name bundle, Name asset, V3 p, V3 a, float scale, Function done) {
                load(self, bundle, asset, p, a, V3(scale), true, done);
            },
            Scripted)
        .Method(
            "SetRenderModelByPath",
            [](V& self, Name bundle, Name asset, V3 p, V3 a, float scale, V3 light, Color color, bool shadow,
               Function done) {
                self.SetRenderModelByPath(bundle, asset, p, a, V3(scale), light, color, shadow, done);
            },
            Scripted);
}

void UIModelView::OnCreate() {
    // Has to exist before `OnEnable`, which puts the second shot's texture into it.
    m_Material = Create<Material>(Shader::Find("QMW/UI/UIModel"));
    Owner().GetOrAddComponent<RawImage>().SetMaterial(m_Material);
    if (!EnableLight) return;
    if (LightPrefab) return SetLight(Instantiate(*LightPrefab));
    // The light arrives later, possibly after the model; `SetLight` takes it whenever it comes.
    m_LightRequest.Send(*this, "prefabs/uimodel/light", "UiModelLight1",
                        {[this](SceneObject& light) { SetLight(light); }});
}

void UIModelView::OnEnable() {
    // Converts interface units to pixels by the ratio of the screen's height to the reference
    // height, for both sides, so the proportions are kept. If the reference height were 720 and
    // the screen 1440 high, a rectangle of 400 by 300 would get a texture of 800 by 600. Fractions
    // are rounded up, and an empty rectangle still gets one pixel.
    const Vector2 size =
        GetRectTransform().GetRect().Size() * Screen::Size().y / static_cast<float>(AppConst::ReferenceScreenHeight);
    const auto side = [](float length) { return Clamp(CeilToInt(length), 1, Picture::kMaxSize); };
    for (Shot& shot : m_Shots) {
        if (!shot.camera) MakeCamera(shot);
        shot.texture = RenderTexture::GetTemporary({side(size.x), side(size.y), 16});
        shot.texture->SetName(Format("UIModelView {0} {1}x{2}", shot.name, side(size.x), side(size.y)));
        shot.texture->filterMode = FilterMode::Point;
        // Needed at each enabling, because the cameras outlive their textures.
        Aim(shot);
    }
    Owner().GetOrAddComponent<RawImage>().SetTexture(m_Shots[0].texture);
    m_Material->SetTexture("_WhiteTex", m_Shots[1].texture);
    // Comes after the loop, since a camera that is active without a target would draw on the
    // screen.
    ModelRoot().Owner().SetActive(true);

    ScenePerformanceManager* performance = AutoSetShadowDistance ? ScenePerformanceManager::Instance() : nullptr;
    // Remembers whether this view made the change, so that `OnDisable` resets just what was set
    // here, even if `AutoSetShadowDistance` has changed in the meantime.
    m_OverridesShadowDistance = performance != nullptr;
    if (performance) performance->SetActiveScenePerformanceParams(kShadowDistance);
    // Catches up on a model that was set while the view was disabled.
    AdjustModel();
}

void UIModelView::Update() {
    // The mark is cleared before the work, so one that is set during `AdjustModel` lasts until the
    // next frame. Several changes within a frame lead to one adjustment.
    if (std::exchange(m_ModelDirty, false)) AdjustModel();
}

void UIModelView::OnDisable() {
    // The cameras stop before they lose their textures.
    if (m_ModelRoot) m_ModelRoot->Owner().SetActive(false);
    for (Shot& shot : m_Shots) {
        // The field is emptied while the texture is given back, so the `Aim` that follows takes
        // the target away from the cameras.
        RenderTexture::ReleaseTemporary(std::exchange(shot.texture, nullptr).Get());
        Aim(shot);
    }
    if (!std::exchange(m_OverridesShadowDistance, false)) return;
    if (auto* performance = ScenePerformanceManager::Instance()) performance->ResetActiveScenePerformanceParams();
}

// The cameras, the light and the model hang under the root and go with it, also a model that a
// script handed over. The material hangs nowhere and is destroyed separately.
void UIModelView::OnDestroy() {
    if (m_ModelRoot) m_ModelRoot->Owner().Destroy();
    if (m_Material) m_Material->Destroy();
}

// Made at first use, which can be as early as `OnCreate` when a light is set. Indices are not
// reused, and the roots stand 10 units apart: index 3 is at (30, 100, 0) under the shared root.
Transform& UIModelView::ModelRoot() {
    if (m_ModelRoot) return *m_ModelRoot;
    ModelStage& stage = Service<ModelStage>();
    const int index = stage.nextIndex++;
    SceneObject& object = SceneObject::Create(Format("ModelRoot_{0}", index), &stage.Root());
    object.SetActive(false);  // Until its cameras have their targets.
    object.SetLayer(Layers::NameToLayer(kLayer));
    object.GetTransform().SetLocalPosition({index * 10.f, 100, 0});
    return *(m_ModelRoot = object.GetTransform());
}

void UIModelView::MakeCamera(Shot& shot) {
    const Transform* original = InterfaceRoot() ? InterfaceRoot()->Find("UIModelCamera") : nullptr;
    // Ends `OnEnable` before any texture is taken for this shot.
    if (!original) throw Error("The interface root has no child \"UIModelCamera\"");
    SceneObject& copy = Instantiate(original->Owner(), &ModelRoot());
    copy.SetName(Format("{0}Camera", shot.name));
    // The original may be inactive. Nothing is drawn yet, because the root is still off while
    // `OnEnable` makes the cameras.
    copy.SetActive(true);
    Camera& camera = copy.GetOrAddComponent<Camera>();
    camera.farClipPlane = 100;
    camera.cullingMask = LayerMask::Of({kLayer});
    camera.clearMode = ClearMode::SolidColor;
    camera.backgroundColor = shot.background;
    camera.allowHdr = true;
    camera.allowMsaa = camera.useOcclusionCulling = false;
    camera.orthographicSize = 1;
    shot.camera = camera;
    // Has to follow the assignment of `shot.camera`, since shots without a camera are skipped. It
    // supplies the projection and the field of view.
    ApplySettings();
}

// The copied object may hold further cameras below it, inactive ones included; they all get the
// same target. An empty texture detaches them.
void UIModelView::Aim(const Shot& shot) {
    if (!shot.camera) return;
    for (auto* camera : shot.camera->Owner().GetComponentsInChildren<Camera>(Inactive::Include))
        camera->targetTexture = shot.texture;
}

// Takes over the light and destroys the one before. It becomes a child of the root, so it is
// switched on and off with the view; its position comes from `AdjustModel`.
void UIModelView::SetLight(SceneObject& light) {
    if (m_Light) m_Light->Destroy();
    m_Light = light;
    light.GetTransform().SetParent(&ModelRoot(), false);
    light.SetActive(true);
}

void UIModelView::SetModel(Ref<SceneObject> model) {
    // Destroys the old model just when this view loaded it. The comparison comes first, so that
    // setting the same model again leaves the ownership mark alone. A model from a script is left
    // alive.
    if (model != m_Model && std::exchange(m_ModelFromAssetBundle, false) && m_Model) m_Model->Destroy();
    m_Model = std::move(model);
    AdjustModel();
}

// Has to run before the model is set, because `AdjustModel` takes the pose and the shadow settings
// from these fields.
void UIModelView::KeepPose(Vector3 position, Vector3 angles, Vector3 scale, Vector3 lightDir, Color shadowColor,
                           bool showShadow) {
    m_LocalPosition = position;
    m_LocalEulerAngles = angles;
    m_LocalScale = scale;
    LocalLightDir = lightDir;
    LocalShadowColor = shadowColor;
    m_ShowShadow = showShadow;
}

void UIModelView::SetRenderModel(Transform& model, Vector3 position, Vector3 angles, Vector3 scale, Vector3 lightDir,
                                 Color shadowColor, bool fromAssetBundle, bool showShadow) {
    KeepPose(position, angles, scale, lightDir, shadowColor, showShadow);
    // Still goes by the ownership mark of the old model, which is why the mark for the new one is
    // written afterwards.
    SetModel(model.Owner());
    m_ModelFromAssetBundle = fromAssetBundle;
    if (!fromAssetBundle) m_LoadWanted = false;
    // A load that `Clear` has withdrawn still delivers its instance. With `m_LoadWanted` false,
    // the instance just set is destroyed again here.
    if (fromAssetBundle && !m_LoadWanted) Clear();
}

void UIModelView::SetRenderModelByPath(const std::string& bundle, const std::string& asset, Vector3 position,
                                       Vector3 angles, Vector3 scale, Vector3 lightDir, Color shadowColor,
                                       bool showShadow, Function callback) {
    KeepPose(position, angles, scale, lightDir, shadowColor, showShadow);
    m_LoadWanted = true;
    // Reads the fields on arrival and not the arguments of the call, so a drag or a new setting
    // made during the load counts.
    const auto show = [this](SceneObject& model) {
        SetRenderModel(model.GetTransform(), m_LocalPosition, m_LocalEulerAngles, m_LocalScale, LocalLightDir,
                       LocalShadowColor, true, m_ShowShadow);
    };
    m_ModelRequest.Send(*this, bundle, asset, {show, [callback](SceneObject* model, bool latest) {
                                                   // The callback of a request that a later one has
                                                   // replaced is dropped.
                                                   if (latest) callback(model);
                                               }});
}

// Unlike `SetModel`, this destroys the current model whoever supplied it. It also resets the pose,
// with scale and position both at 1, and withdraws a pending load through `m_LoadWanted`.
void UIModelView::Clear() {
    m_LocalScale = m_LocalPosition = Vector3(1);
    m_LocalEulerAngles = {};
    if (m_Model) {
        m_Model->DestroyImmediate();
    } else {
        // Without a model, renderers and parts may still be listed; they are taken out of the
        // interface mode and lose their shadows before the lists are emptied.
        SetInterfaceMode(AllRenderers, false, false);
        ShowShadows(false);
    }
    AllRenderers.clear();
    AllPartTypes.clear();
    m_ShowShadow = m_ModelFromAssetBundle = m_LoadWanted = false;
}

void UIModelView::OnDrag(PointerEventData& event) {
    if (!enableRotate) return;
    // One unit of horizontal movement is one degree: a drag of 20 to the right takes the angle
    // from 0 to -20. Vertical movement is ignored.
    m_LocalEulerAngles.y -= event.delta.x;
    ApplySettings();
}

// Can be repeated freely, as enabling, `Update` and `SetModel` all come here. The model is
// attached before its pose is applied, because the pose is relative to the root. With shadows on,
// the lists are gathered anew, so they match the present model.
void UIModelView::AdjustModel() {
    SceneObject* model = m_Model.Get();
    if (!model) return;
    model->GetTransform().SetParent(&ModelRoot(), false);
    ApplySettings();
    model->SetActive(true);
    model->SetLayerRecursively(Layers::NameToLayer(kLayer));
    if (m_ShowShadow) {
        AllRenderers = AllRenderersOf(*model);
        AllPartTypes = ActorPartsOf(*model);
        ShowShadows(true);
    }
    SetInterfaceMode(AllRenderers, true, false);
    // Light and model share the same parent, so the same local position puts the light at the
    // model.
    if (m_Light) m_Light->GetTransform().SetLocalPosition(m_LocalPosition);
}

// Applies what can be applied so far: the model and the cameras may each be absent, since setters
// call this at any time. `MakeCamera` and `AdjustModel` call it again once they exist.
void UIModelView::ApplySettings() {
    if (m_Model) PlaceLocally(m_Model->GetTransform(), m_LocalPosition, m_LocalEulerAngles, m_LocalScale);
    for (const Shot& shot : m_Shots) {
        if (!shot.camera) continue;
        shot.camera->orthographic = m_Orthographic;
        shot.camera->fieldOfView = m_Fov;
    }
}

// The parts are reached by message name, since their type is not known here. The order of the
// arguments is part of that contract: on or off, the model's transform or nil, light direction,
// colour.
void UIModelView::ShowShadows(bool show) const {
    const std::array<Value, 4> arguments{show, ToValue(m_Model ? &m_Model->GetTransform() : nullptr),
                                         ToValue(LocalLightDir), ToValue(LocalShadowColor)};
    // Loops over a copy, so that a receiver that changes `AllPartTypes` does not disturb the loop.
    // Parts that are gone by now are skipped.
    for (const auto& part : std::vector(AllPartTypes)) {
        if (part) DeliverMessage(*part, "SetShowUIShadow", arguments);
    }
}

}  // namespace noxa
