/*
 * Shows a model in a raw image by drawing it with a camera of its own into a render texture.
 * `OnCreate` makes the camera, inactive; `CreateRenderTexture` gives it a target once the object
 * is enabled or a model is set, and the camera runs while it has one. `SetRenderModel` is where
 * models from scripts and from the loader come together: it drops the old one and hangs the new
 * one under the camera. The components share a `Stage`, which holds the scene's probe and the list
 * of those that have the scene's light turned, so that the light can be handed back in order.
 */
#include "ui/models/ui_model_script.h"

#include "engine/anim/skinned_mesh_renderer.h"
#include "engine/core/service.h"
#include "engine/core/text.h"
#include "engine/gfx/cameras/camera.h"
#include "engine/gfx/lighting/light.h"
#include "engine/gfx/shading/shader.h"
#include "engine/gui/graphics/raw_image.h"
#include "engine/gui/rect_transform.h"
#include "engine/scene/template.h"
#include "framework/util/util.h"

namespace noxa {
namespace {

constexpr std::string_view kLayer = "UIModel";
constexpr int kLoadedModelDetail = 200;

/// What all the components share.
struct Stage {
    // Filled by `SceneProbe` at first use. Scripts can read it as it stands, or replace it,
    // through `_reflectionProbe`.
    Ref<ReflectionProbe> probe;
    /// Those that have the scene's light turned.
    std::vector<Ref<UIModelScript>> turners;
};

// Searches the scene as long as the shared reference is empty, so without a probe the search is
// repeated at the next call. The result refers to the shared field itself.
Ref<ReflectionProbe>& SceneProbe() {
    Ref<ReflectionProbe>& probe = Service<Stage>().probe;
    if (!probe) probe = SceneObject::FindAny<ReflectionProbe>();
    return probe;
}

// Cuts off the fraction, then rounds up to a power of two: 300.7 becomes 300 and then 512, while
// 512.9 stays at 512. The lower bound turns an empty or negative length into 1, so that the
// texture has a valid size.
int SideFor(float length) {
    return static_cast<int>(std::bit_ceil(static_cast<unsigned>(Clamp(TruncateToInt(length), 1, Picture::kMaxSize))));
}

// The form for owned models: it passes false for `ifFromActor`, so the model is destroyed when it
// is replaced or cleared. An exception is reported here and does not reach the script or the
// loader that called.
void SetRenderModelReporting(UIModelScript& self, Ref<Transform> model, Vector3 offset, Vector3 angles,
                             float cameraSize, float modelScale) {
    try {
        self.SetRenderModel(std::move(model), offset, angles, cameraSize, modelScale, false);
    } catch (const std::exception& error) {
        Util::ReportFatalError("SetRenderModel", ErrorText::Of(error).ToString());
    }
}

}  // namespace

// Scripts find members by these names, so their spelling has to stay. `SetRenderModel` is bound
// twice: with five arguments it reports exceptions, with six it lets them through. The defaults
// belong to the last three parameters of `SetRenderModelByPath`: camera size 1, no callback, model
// scale 1.
void UIModelScript::Describe(TypeBuilder<UIModelScript>& type) {
    using U = UIModelScript;
    type.StaticField("UIModelScriptCount", &UIModelScriptCount, Scripted)
        .StaticProperty(
            "_reflectionProbe", [] { return Service<Stage>().probe; },
            [](Ref<ReflectionProbe> probe) { Service<Stage>().probe = probe; }, Scripted)
        .StaticProperty("reflectionProbe", &SceneProbe, Scripted)
        .Field("_toSetRotatoin", &U::_toSetRotatoin, Stored | Scripted)
        .Field("_renderModel", &U::_renderModel, Scripted)
        .Field("_renderCam", &U::_renderCam, Scripted)
        .Field("_uiModelIndex", &U::_uiModelIndex, Scripted)
        .Field("_ifFromActor", &U::_ifFromActor, Scripted)
        .Field("_isSetRotation", &U::_isSetRotation, Scripted)
        .Field("_originalRotation", &U::_originalRotation, Scripted)
        .Field("_isNeedResetLightDir", &U::_isNeedResetLightDir, Scripted)
        .Field("coroutine", &U::coroutine, Scripted)
        .Method("SetRenderModel", &SetRenderModelReporting, Scripted)
        .Method("SetRenderModel", &U::SetRenderModel, Scripted)
        .Method("SetRenderModelByPath", &U::SetRenderModelByPath, Scripted)
        .Defaults(1.f, nullptr, 1.f)
        .Method("SetDirLight", &U::SetDirLight, Scripted)
        .Method("SetNoShadowShader", &U::SetNoShadowShader, Scripted)
        .Method("RotateModel", &U::RotateModel, Scripted)
        .Method("Clear", &U::Clear, Scripted);
}

// The index spaces the cameras 10 units apart, so that neighbours do not share a place: index 0
// stands at x = 1000, index 3 at x = 1030. Destroying a component does not lower the count.
void UIModelScript::OnCreate() {
    _uiModelIndex = UIModelScriptCount++;
    SceneObject& object = SceneObject::Create(Name() + "_Model_Camera", InterfaceRoot());
    // Stays inactive until `OnEnable` or `SetRenderModel` finds it a target.
    object.SetActive(false);
    object.GetTransform().SetLocalPosition({_uiModelIndex * 10.f + 1000, 0, 0});
    _renderCam = object.AddComponent<Camera>();
    _renderCam->cullingMask = LayerMask::Of({kLayer});
    _renderCam->clearMode = ClearMode::SolidColor;
    _renderCam->nearClipPlane = 0.1f;
    _renderCam->farClipPlane = 10;
    _renderCam->orthographic = true;
    _renderCam->orthographicSize = 1;
}

void UIModelScript::OnEnable() {
    // Comes first, because the camera is switched on by whether there is a texture. One that is
    // left from an earlier enabling is kept.
    CreateRenderTexture();
    // Without a target the camera would draw on the screen.
    if (_renderCam) _renderCam->Owner().SetActive(static_cast<bool>(m_RenderTex));
    if (_renderModel) _renderModel->Owner().SetActive(true);
    // `FindLight` runs even when the light is not to be turned, since it also records the original
    // rotation and `AimCamera` needs the light it finds.
    if (FindLight() && _isNeedResetLightDir) TurnLight();
}

void UIModelScript::OnDisable() {
    if (_renderCam) _renderCam->Owner().SetActive(false);
    if (_renderModel) _renderModel->Owner().SetActive(false);
    if (m_RenderTex) m_RenderTex->Release();

    auto& turners = Service<Stage>().turners;
    // The light is touched only if this component had it turned. The latest of the remaining
    // turners wins, and the last to leave restores the original: if A and then B turned it,
    // disabling B brings back A's rotation, and disabling A after that the recorded one.
    // `_isNeedResetLightDir` stays set, so enabling turns the light again.
    if (std::erase(turners, Ref<UIModelScript>(this)) == 0 || !m_Light) return;
    m_Light->SetRotation(turners.empty() ? _originalRotation : turners.back()->_toSetRotatoin);
}

void UIModelScript::OnDestroy() {
    // Has to precede the camera's destruction, because a borrowed model is still a child of the
    // camera and would be destroyed with it.
    Clear();
    if (_renderCam) _renderCam->Owner().Destroy();
}

void UIModelScript::SetRenderModel(Ref<Transform> model, Vector3 offset, Vector3 angles, float cameraSize,
                                   float modelScale, bool ifFromActor) {
    // Has to run before `_ifFromActor` is overwritten, since `DropModel` decides by the old
    // model's flag. Setting the same model again skips this and just places it anew. An empty
    // model ends here with the old one dropped and the camera off.
    if (model != _renderModel) DropModel();
    _ifFromActor = ifFromActor;
    _renderModel = model;
    if (model) CreateRenderTexture();
    _renderCam->Owner().SetActive(model && m_RenderTex);
    if (!model) return;

    AimCamera(cameraSize);
    SceneObject& object = model->Owner();
    object.SetActive(true);
    object.SetName(Name() + "_render_model");
    model->SetParent(&_renderCam->GetTransform(), false);
    PlaceLocally(*model, offset, angles, Vector3(modelScale));
    PrepareForInterface(object, kLayer);
    // One copy of the scene's probe serves all the models that this camera shows in turn. A probe
    // found among the model's own children counts as well, and then no copy is made.
    if (!_renderCam->Owner().GetComponentInChildren<ReflectionProbe>() && SceneProbe()) {
        Instantiate(*SceneProbe(), &_renderCam->GetTransform()).GetTransform().SetLocalPosition({});
    }
}

void UIModelScript::LoadRenderModel(const std::string& ab, const std::string& asset, Vector3 offset, Vector3 angles,
                                    float cameraSize, float modelScale, Function callback) {
    // Runs for an instance that has arrived. It goes through the reporting form, so the loop below
    // still runs after a failure to show the model.
    const auto show = [=, this](SceneObject& model) {
        SetRenderModelReporting(*this, model.GetTransform(), offset, angles, cameraSize, modelScale);
        for (const auto* skin : model.GetComponentsInChildren<SkinnedMeshRenderer>()) {
            Shader* shader = skin->SharedMaterial() ? skin->SharedMaterial()->GetShader() : nullptr;
            // This changes the shader that the shared material uses, not a copy for this model, so
            // it holds for other materials with the same shader too.
            if (shader) shader->maximumDetail = kLoadedModelDetail;
        }
    };
    const auto finish = [callback](SceneObject* model, bool) { callback(model ? &model->GetTransform() : nullptr); };
    m_Request.Send(*this, text::ToLower(ab), asset, {show, finish, static_cast<bool>(callback)});
}

void UIModelScript::SetRenderModelByPath(const std::string& ab, const std::string& asset, Vector3 offset,
                                         Vector3 angles, float cameraSize, Function callback, float modelScale) {
    // On an inactive object no request is sent, and so the callback is not called either.
    if (Owner().ActiveInHierarchy())
        LoadRenderModel(ab, asset, offset, angles, cameraSize, modelScale, std::move(callback));
}

// While the component is disabled this just leaves the wish, which `OnEnable` carries out. Without
// a light the wish is not even noted.
void UIModelScript::SetDirLight() {
    if (!FindLight()) return Log::Error("_dirLightGo is null");
    _isNeedResetLightDir = true;
    if (IsActiveAndEnabled()) TurnLight();
}

void UIModelScript::SetNoShadowShader(Transform& model) {
    for (auto* skin : model.Owner().GetComponentsInChildren<SkinnedMeshRenderer>()) {
        const Shader* shader = skin->SharedMaterial() ? skin->SharedMaterial()->GetShader() : nullptr;
        if (!shader || !text::Contains(shader->Name(), "_shadow")) continue;
        // The shared material is only read; the change goes to the renderer's own one, so other
        // users of the shared material keep their shader. A shader named "Skin_shadow" is replaced
        // by "Skin".
        skin->OwnMaterial()->SetShader(Shader::Find(text::Replace(shader->Name(), "_shadow", "")));
    }
}

void UIModelScript::RotateModel(float x, float y, float z) {
    if (_renderModel) _renderModel->Rotate({x, y, z});
}

void UIModelScript::Clear() {
    if (_renderCam) {
        // The camera lets go of the texture before it is destroyed below.
        _renderCam->targetTexture = nullptr;
        _renderCam->Owner().SetActive(false);
    }
    DropModel();
    if (m_RenderTex) m_RenderTex->DestroyImmediate();
}

// The size is that of the rectangle at the moment of creation: 300 by 500 gives 512 by 512. A
// later change of the rectangle does not alter an existing texture.
void UIModelScript::CreateRenderTexture() {
    const RectTransform* rect = RectTransform::Of(&GetTransform());
    if (m_RenderTex || !rect || !_renderCam) return;
    m_RenderTex =
        Create<RenderTexture>(TargetDescription{SideFor(rect->GetRect().width), SideFor(rect->GetRect().height), 16});
    _renderCam->targetTexture = m_RenderTex;
    if (auto* image = Owner().GetComponent<RawImage>()) image->SetTexture(m_RenderTex);
}

// The model hangs under the camera and is placed in its space, so turning the camera does not
// change the angle from which the model is seen, but does change how the scene's light falls on
// it.
void UIModelScript::AimCamera(float cameraSize) {
    _renderCam->orthographicSize = cameraSize;
    Transform& camera = _renderCam->GetTransform();
    camera.SetForward(m_Light ? m_Light->Forward() : -kUp);
    // Drops the roll and adds fixed angles: (50, 120, 7) becomes (80, 210, 0). Before `FindLight`
    // has found a light, the camera simply looks down.
    if (m_Light) camera.SetLocalEulerAngles(camera.LocalEulerAngles() * Vector3(1, 1, 0) + Vector3(30, 90, 0));
}

/// A borrowed model leaves the camera, so that it does not go when that does.
void UIModelScript::DropModel() {
    // The field is emptied first, so a second call finds nothing to drop.
    Transform* model = std::exchange(_renderModel, nullptr).Get();
    if (!model) return;
    if (!_ifFromActor) return model->Owner().Destroy();
    // A borrowed model that its owner has already moved elsewhere keeps its new parent.
    if (_renderCam && model->Parent() == &_renderCam->GetTransform()) model->SetParent(nullptr);
}

Transform* UIModelScript::FindLight() {
    if (const SceneObject* light = m_Light ? nullptr : SceneObject::Find("Directional light"))
        m_Light = light->GetTransform();
    // Recorded once for each component. If others have the light turned, its present rotation is
    // theirs, so the original is taken over from the first of them.
    if (m_Light && !std::exchange(_isSetRotation, true)) {
        const auto& turners = Service<Stage>().turners;
        _originalRotation = turners.empty() ? m_Light->Rotation() : turners.front()->_originalRotation;
    }
    return m_Light.Get();
}

// Needs `m_Light`, so callers check `FindLight` first. A component is listed once and keeps its
// place in the list when it turns the light again.
void UIModelScript::TurnLight() {
    auto& turners = Service<Stage>().turners;
    if (std::ranges::count(turners, Ref<UIModelScript>(this)) == 0) turners.emplace_back(this);
    m_Light->SetRotation(_toSetRotatoin);
}

}  // namespace noxa
