/*
 * Component callbacks feed a list of cameras per type, and the interface camera is stacked on the
 * main camera from the back entries of two of those lists. Enabling appends a camera, disabling
 * moves it to the front and destroying removes it, so the back holds the camera that should be in
 * use. The lists live in one `TypedCameraDatas` service. `UpdateCameraStack` first stores its
 * choice in the two static references and then changes the cameras themselves.
 */
#include "rendering/cameras/camera_manager.h"

#include <map>

#include "engine/core/service.h"
#include "engine/scene/scene_object.h"

namespace noxa {
namespace {

struct TypedCameraDatas {
    std::map<GameCameraType, CameraManager::CameraList> lists;
};

// Asked before a list is changed: a camera that was not at the back was not the chosen one, so its
// going needs no new stack.
bool IsLast(const CameraManager::CameraList& list, const CameraExtensionData& data) {
    return !list.empty() && list.back() == &data;
}

Camera* CameraOf(const Ref<CameraExtensionData>& data) {
    return data ? data->GetCamera() : nullptr;
}

}  // namespace

void Describe(TypeBuilder<GameCameraType>& type) {
    using enum GameCameraType;
    type.Constant("MainCamera", MainCamera).Constant("UICamera", UICamera).Constant("RTCamera", RTCamera);
}

void CameraExtensionData::Describe(TypeBuilder<CameraExtensionData>& type) {
    type.Field("cameraType", &CameraExtensionData::cameraType, Stored)
        .Property("camera", &CameraExtensionData::GetCamera, ByName);
}

void CameraExtensionData::OnCreate() {
    m_Camera = Owner().GetComponent<Camera>();
}

void CameraExtensionData::OnEnable() {
    CameraManager::OnCameraEnable(*this);
}

void CameraExtensionData::OnDisable() {
    CameraManager::OnCameraDisable(*this);
}

void CameraExtensionData::OnDestroy() {
    CameraManager::OnCameraDestroy(*this);
}

void CameraManager::OnCameraEnable(CameraExtensionData& data) {
    // From every list, since its type may have changed while it was off.
    for (auto& [type, list] : Service<TypedCameraDatas>().lists) std::erase(list, &data);
    GetCameraList(data.cameraType, true)->emplace_back(data);
    UpdateCameraStack();
}

void CameraManager::OnCameraDisable(CameraExtensionData& data) {
    CameraList* list = GetCameraList(data.cameraType, false);
    if (!list) return;
    const bool wasCandidate = IsLast(*list, data);
    // With A, B and C enabled in that order, disabling C turns the list into C, A, B, and B is
    // next in line. An entry that was not in this list is not added to it.
    if (std::erase(*list, &data) > 0) list->emplace_front(data);
    if (wasCandidate) UpdateCameraStack();
}

void CameraManager::OnCameraDestroy(CameraExtensionData& data) {
    CameraList& list = *GetCameraList(data.cameraType, true);
    const bool wasCandidate = IsLast(list, data);
    std::erase(list, &data);
    if (wasCandidate) UpdateCameraStack();
}

CameraManager::CameraList* CameraManager::GetCameraList(GameCameraType type, bool autoCreate) {
    auto& lists = Service<TypedCameraDatas>().lists;
    // Looks before it indexes, because `operator[]` would create the missing list.
    return autoCreate || lists.contains(type) ? &lists[type] : nullptr;
}

CameraExtensionData* CameraManager::GetLastActivedCameraData(GameCameraType type) {
    const CameraList* list = GetCameraList(type, false);
    CameraExtensionData* last = list && !list->empty() ? list->back().Get() : nullptr;
    // When all cameras of a type are off, the back entry is a disabled one, hence the check.
    return last && last->IsActiveAndEnabled() ? last : nullptr;
}

void CameraManager::UpdateCameraStack() {
    MainCameraData = GetLastActivedCameraData(GameCameraType::MainCamera);
    UICameraData = GetLastActivedCameraData(GameCameraType::UICamera);
    Camera* ui = CameraOf(UICameraData);
    if (!ui) return;

    Camera* main = CameraOf(MainCameraData);
    // Over a main camera the interface must not clear, or it would wipe the picture beneath it.
    ui->clearMode = main ? ClearMode::Nothing : ClearMode::SolidColor;
    ui->Data().renderType = main ? CameraRenderType::Overlay : CameraRenderType::Base;
    if (!main) return;

    std::vector<Ref<Camera>>& stack = main->Data().cameraStack;
    // Taken out first, so that it appears once and ends up above the stack's other cameras.
    std::erase(stack, ui);
    stack.emplace_back(ui);
}

}  // namespace noxa
