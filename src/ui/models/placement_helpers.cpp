/*
 * Sets up canvases, mask areas, embedded templates and cameras for parts of a panel, mostly once
 * in Start. UIRelativeDepth works again at each change of canvas order, and UIAlwaysLookAt in each
 * LateUpdate. The classes share no state, and each skips its work if a canvas, template or camera
 * that it needs is not found.
 */
#include "ui/models/placement_helpers.h"

#include "engine/gfx/cameras/camera.h"
#include "engine/gfx/device/screen.h"
#include "engine/gui/canvas/canvas.h"
#include "engine/gui/canvas/canvas_scaler.h"
#include "engine/gui/rect_mapping.h"
#include "engine/particles/particle_system.h"
#include "engine/particles/particle_system_renderer.h"
#include "engine/scene/template.h"
#include "ui/models/shown_models.h"

namespace noxa {

void UIRelativeDepth::Describe(TypeBuilder<UIRelativeDepth>& type) {
    type.Field("RelativeDepth", &UIRelativeDepth::RelativeDepth, Stored)
        .Field("RaycastTarget", &UIRelativeDepth::RaycastTarget, Stored);
}

void UIRelativeDepth::OnCanvasOrderChanged(bool) {
    constexpr int kFurtherTextureCoordinates = 7;
    auto& own = Owner().GetOrAddComponent<Canvas>();
    own.SetAdditionalShaderChannels(own.AdditionalShaderChannels() | kFurtherTextureCoordinates);
    if (RaycastTarget) Owner().GetOrAddComponent<GraphicRaycaster>();

    // The search starts at the parent, as this object now has a canvas itself. Counting from the
    // root canvas keeps nested parts from adding up: with 100 at the root, a RelativeDepth of 3
    // gives 103 at any nesting.
    const Canvas* above = Canvas::Above(GetTransform().Parent());
    if (!above) return;
    own.SetOverrideSorting(true);
    own.SetSortingLayerName(above->RootCanvas().SortingLayerName());
    own.SetSortingOrder(above->RootCanvas().SortingOrder() + RelativeDepth);
}

void UIMaskWithEffect::Start() {
    const auto* canvas = Owner().GetComponentInParent<Canvas>();
    const auto* scaler = Owner().GetComponentInParent<CanvasScaler>();
    if (!canvas || !scaler) return;
    const auto place = RectMapping::ScreenPointToLocal(canvas->GetRectTransform(), Vector2(GetTransform().Position()),
                                                       canvas->Owner().GetComponent<Camera>());
    if (!place) return;

    const Vector2 reference = glm::trunc(scaler->referenceResolution);
    // Above 1 only on a screen narrower than the reference: 1920 by 1080 shown on 1024 by 768
    // gives 1.778 / 1.333, about 1.33, and the area is divided by that.
    const float narrowing = std::max(1.f, reference.x / reference.y / (Screen::Size().x / Screen::Size().y));
    const Rect rect = GetRectTransform().GetRect();
    const Vector4 area =
        Vector4(rect.Min() + *place, rect.Max() + *place) * canvas->GetTransform().LocalScale().x / narrowing;
    for (auto* system : Owner().GetComponentsInChildren<ParticleSystem>()) {
        Material* material = system->GetRenderer().SharedMaterial();
        if (!material) continue;
        material->SetFloat("_MinX", area.x);
        material->SetFloat("_MinY", area.y);
        material->SetFloat("_MaxX", area.z);
        material->SetFloat("_MaxY", area.w);
    }
}

void UIPrefabEmbeder::Describe(TypeBuilder<UIPrefabEmbeder>& type) {
    type.Field("_prefab", &UIPrefabEmbeder::_prefab, Stored).Field("_name", &UIPrefabEmbeder::_name, Stored);
}

void UIPrefabEmbeder::OnCreate() {
    if (!_prefab || (!_name.empty() && GetTransform().Find(_name))) return;
    // The copy stays inactive until it has its name and place.
    SceneObject& copy = InstantiateInactive(*_prefab, &GetTransform());
    m_Instance = copy;
    copy.SetName(_name);
    PlaceLocally(copy.GetTransform(), {}, {}, Vector3(1));
    copy.SetActive(true);
}

void UIPrefabEmbeder::OnDestroy() {
    // m_Instance is null if a child of that name was found, so that child is left alone.
    if (m_Instance) m_Instance->Destroy();
}

void UI3DCameraAdjust::Start() {
    const auto* camera = Owner().GetComponentInChildren<Camera>();
    if (!camera) return;
    // Half the height over the tangent of half the angle: a height of 1080 at 60 degrees gives 540
    // / 0.577, about 935.
    const float distance = GetRectTransform().GetRect().height / 2 / std::tan(camera->fieldOfView * kDegToRad / 2);
    camera->GetTransform().SetLocalPosition({0, 0, -distance});
}

void UIAlwaysLookAt::Start() {
    m_Camera = SceneObject::Find("UICamera");
}

void UIAlwaysLookAt::LateUpdate() {
    if (m_Camera) GetTransform().SetForward(m_Camera->GetTransform().Forward());
}

}  // namespace noxa
