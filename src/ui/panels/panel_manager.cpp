/*
 * Loads panels on request, fits each into a canvas on its layer and hands it to a script function.
 * `CreatePanel` starts the load, whose callback starts a routine that sets the panel up, waits a
 * frame and calls the function. Sorting order and camera distance both derive from the layer and
 * the place within it, and are computed again whenever that place is reported as changed. The
 * scene's root and camera are looked up by name and cached.
 */
#include "ui/panels/panel_manager.h"

#include "engine/core/scope_exit.h"
#include "engine/core/text.h"
#include "engine/core/waits.h"
#include "engine/gfx/cameras/camera.h"
#include "engine/gui/canvas/canvas.h"
#include "engine/gui/canvas/canvas_scaler.h"
#include "engine/gui/canvas/graphic_raycaster.h"
#include "engine/gui/graphics/vertex_builder.h"
#include "framework/assets/resource_manager.h"
#include "framework/lua/lua_behaviour.h"
#include "resources/base/cache_pool.h"
#include "ui/input/ui_sound.h"
#include "ui/lists/list_count_routines.h"
#include "ui/models/ui_model_script.h"
#include "ui/panels/canvas_order_modifier.h"
#include "ui/text/styles/sdf_underlay_settings.h"

namespace noxa {

/// One request for a panel.
struct LoadPanelParams final : IObjectPool {
    void OnGet() override {}
    // Drops the script function when the request goes back to the pool. The names, the layer and
    // `isTop` keep their old values there, so `CreatePanel` must write them for each request.
    void OnRelease() override { luaFunc.Dispose(); }

    int serial = 0;
    int layer = 0;
    bool isTop = true;
    std::string abName;
    std::string assetName;
    Function luaFunc;
};

namespace {

Canvas& MakeCanvas(std::string name) {
    SceneObject& object = RectTransform::Create(std::move(name)).Owner();
    auto& canvas = object.AddComponent<Canvas>();
    auto& scaler = object.AddComponent<CanvasScaler>();
    scaler.uiScaleMode = CanvasScaler::ScaleMode::ScaleWithScreenSize;
    scaler.screenMatchMode = CanvasScaler::ScreenMatchMode::Expand;
    // Read when the canvas is made, so a script's change to `DefaultScreenSize` reaches only later
    // canvases.
    scaler.referenceResolution = PanelManager::DefaultScreenSize;
    object.AddComponent<GraphicRaycaster>();
    return canvas;
}

// Applies to a panel's own canvas as well as to a made one, and so overrides what the panel's
// content had set. The underlay check comes last, when the channels have been set.
void PutOnLayer(Canvas& canvas, Transform& layer, Camera& camera) {
    canvas.SetPixelPerfect(false);
    canvas.SetWorldCamera(camera);
    canvas.SetSortingLayerName("UI");
    canvas.SetRenderMode(RenderMode::ScreenSpaceCamera);
    canvas.SetAdditionalShaderChannels(ShaderChannels::kTexCoord1);
    canvas.GetTransform().SetParent(&layer);
    SdfUnderlaySettings::CheckCanvasShaderChannels(&canvas);
}

void SpanAnchors(SceneObject& panel, Canvas& canvas) {
    auto& rect = panel.GetOrAddComponent<RectTransform>();
    // A panel that carries the canvas itself cannot become its own child.
    if (&panel != &canvas.Owner()) rect.SetParent(&canvas.GetTransform(), /*keepWorldPlacement=*/false);
    rect.SetLocalPosition({});
    rect.SetLocalScale(Vector3(1));
    // Zero offsets put the edges on the anchors, which stay as the content has them; anchors from
    // 0 to 1 make the panel fill its parent.
    rect.SetOffsets({}, {});
}

}  // namespace

void PanelManager::Describe(TypeBuilder<PanelManager>& type) {
    using Self = PanelManager;
    // Each `Defaults` belongs to the method before it. Those of `CreatePanel` repeat the C++
    // defaults, so both must change together.
    type.StaticField("DistanceBetweenPanel", &DistanceBetweenPanel, Scripted)
        .StaticField("SortOrderInternal", &SortOrderInternal, Scripted)
        .StaticField("SortLayerMaxDepth", &SortLayerMaxDepth, Scripted)
        .StaticField("DefaultScreenSize", &DefaultScreenSize, Scripted)
        .Field("defaultClickSoundID", &Self::defaultClickSoundID, Stored | Scripted)
        .Field("defaultOpenPanelSound", &Self::defaultOpenPanelSound, Stored | Scripted)
        .Property("UI_Root", &Self::UI_Root, Scripted)
        .Property("UI_Camera", &Self::UI_Camera, Scripted)
        .Method("CreatePanel", &Self::CreatePanel, Scripted)
        .Defaults(true, nullptr)
        .Method("SetUIModelByPath", &Self::SetUIModelByPath, Scripted)
        .Method("OnPanelSiblingIndexChanged", &Self::OnPanelSiblingIndexChanged, Scripted)
        .Method("SetUIWidgetListActiveNum", &ListCountRoutines::Set, Scripted)
        .Defaults(nullptr, nullptr)
        .Method("SetUIWidgetListActiveNumEx", &ListCountRoutines::SetEach, Scripted)
        .Defaults(nullptr, nullptr)
        .Method("IncreaseUIWidgetListActiveNum", &ListCountRoutines::Increase, Scripted)
        .Defaults(nullptr, nullptr)
        .Method("GetLayer", &Self::GetLayer, Scripted)
        .Method("ToTop", &Self::ToTop, Scripted)
        .Method("ToBottom", &Self::ToBottom, Scripted);
}

void PanelManager::CreatePanel(const std::string& name, int layer, bool isTop, Function func) {
    ResourceManager* assets = ResManager();
    if (!assets) return;

    const auto request = ObjectPool::Get<LoadPanelParams>();
    request->layer = layer;
    request->isTop = isTop;
    // The name "Bag" gives the bundle "ui/bag" and the asset "BagPanel".
    request->abName = "ui/" + text::ToLower(name);
    request->assetName = name + "Panel";
    request->luaFunc = std::move(func);
    // The load may end after the manager is gone, so the callback checks its reference first. It
    // shares the request, which must last until the routine releases it.
    assets->InstanceAsset(request->abName, request->assetName, request->serial,
                          [self = Ref(this), request](SceneObject* panel, int, const Value&) {
                              if (self) self->StartRoutine(self->OnPanelCreated(panel, request));
                          });
}

// The parameters are taken by value because the routine runs on after its caller has returned.
Routine PanelManager::OnPanelCreated(Ref<SceneObject> panel, std::shared_ptr<LoadPanelParams> request) {
    const ScopeExit release([&] { ObjectPool::Release(request); });
    if (!panel) co_return;
    if (!RunLogged([&] { SetUp(*panel, *request); }, request->assetName)) {
        panel->Destroy();  // Nobody is ever going to get it.
        co_return;
    }
    co_await NextFrame();
    // The panel may have been destroyed during the wait.
    if (panel) request->luaFunc(panel);
}

void PanelManager::SetUp(SceneObject& panel, const LoadPanelParams& request) {
    // The layer and the camera come first because both calls can throw, and at this point nothing
    // has been changed or created.
    Transform& layer = GetLayer(request.layer);
    Camera& camera = RequireCamera();
    // Inactive before any component is added, so the panel stays hidden until its script activates
    // it.
    panel.SetActive(false);
    panel.SetName(request.assetName);

    Canvas* ownCanvas = panel.GetComponent<Canvas>();
    Canvas& canvas = ownCanvas ? *ownCanvas : MakeCanvas("Canvas_" + request.assetName);
    PutOnLayer(canvas, layer, camera);
    SpanAnchors(panel, canvas);
    // Runs after the panel is below the canvas, so that it gets the layer too.
    canvas.Owner().SetLayerRecursively(layer.Owner().Layer());

    auto& behaviour = panel.AddComponent<LuaBehaviour>();
    behaviour.canvas = canvas;
    // Layer 0 starts at 1000 and layer 2 at 3000. The factor 1.0 makes the product a double, which
    // avoids integer overflow.
    behaviour.distanceBase = TruncateToInt(SortLayerMaxDepth * (request.layer + 1.0));
    // The canvas is already a child of the layer, so the last index is its own.
    OnPanelSiblingIndexChanged(&behaviour, request.isTop ? layer.ChildCount() - 1 : 0, /*rebind=*/false);

    // A panel that brings its own `UISound` keeps its settings.
    if (!panel.GetComponent<UISound>()) panel.AddComponent<UISound>().enableSound = defaultOpenPanelSound;
}

void PanelManager::SetUIModelByPath(UIModelScript& owner, const std::string& ab, const std::string& asset,
                                    Vector3 offset, Vector3 angles, float cameraSize, float modelScale,
                                    Function callback) {
    owner.LoadRenderModel(ab, asset, offset, angles, cameraSize, modelScale, std::move(callback));
}

void PanelManager::OnPanelSiblingIndexChanged(LuaBehaviour* behaviour, int siblingIndex, bool rebind) {
    if (!behaviour || !behaviour->canvas) return;
    // A base of 3000 and index 4 give 3000 + 4 * 10 = 3040. With these defaults, index 100 would
    // reach the base of the next layer.
    const int order = TruncateToInt(behaviour->distanceBase + static_cast<double>(siblingIndex) * DistanceBetweenPanel);
    behaviour->canvas->SetSortingOrder(order);
    // A higher order lies nearer to the camera: with a far plane at 5000, order 3040 gives a
    // distance of 1960. The far plane must exceed the highest order, or the distance is no longer
    // positive.
    behaviour->canvas->SetPlaneDistance(RequireCamera().farClipPlane - static_cast<float>(order));

    // Comes after the canvas has its new order, because modifiers such as `UIParticleRenderer`
    // read it from there.
    for (auto* modifier : behaviour->Owner().GetComponentsInChildren<ICanvasOrderModifier>(Inactive::Include)) {
        modifier->OnCanvasOrderChanged(rebind);
    }
}

Transform& PanelManager::GetLayer(int layer) {
    const Transform* root = UI_Root();
    if (!root) throw Error("The scene has no \"UIRoot\"");
    // With five children below the root, layers 0 to 4 are valid.
    if (layer < 0 || layer >= root->ChildCount()) throw Error(Format("\"UIRoot\" has no layer {0}", layer));
    return root->Child(layer);
}

void PanelManager::ToTop(const Ref<Canvas>& canvas) {
    if (canvas) canvas->GetTransform().SetAsLastSibling();
}

void PanelManager::ToBottom(const Ref<Canvas>& canvas) {
    if (canvas) canvas->GetTransform().SetAsFirstSibling();
}

Transform* PanelManager::UI_Root() {
    // The search by name runs only while the cached reference is empty, so a root that appears
    // later is still found.
    if (const SceneObject* root = m_Root ? nullptr : SceneObject::Find("UIRoot")) m_Root = root->GetTransform();
    return m_Root.Get();
}

Camera* PanelManager::UI_Camera() {
    if (const SceneObject* holder = m_Camera ? nullptr : SceneObject::Find("UICamera"))
        m_Camera = holder->GetComponent<Camera>();
    return m_Camera.Get();
}

// Also throws if "UICamera" exists but has no `Camera` component.
Camera& PanelManager::RequireCamera() {
    Camera* camera = UI_Camera();
    if (!camera) throw Error("The scene has no \"UICamera\"");
    return *camera;
}

}  // namespace noxa
