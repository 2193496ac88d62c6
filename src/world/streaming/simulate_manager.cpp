/*
 * Lets a streamed scene run on its own by supplying what the streaming waits for. OnCreate sets up
 * the base manager, switches to simulate mode, hides objects that pieces already hold and chooses
 * a camera. The DoUpdate routine then declares that camera ready and, unless the scene keeps
 * control of it, flies it once a frame.
 */
#include "world/streaming/simulate_manager.h"

#include "engine/core/waits.h"
#include "engine/gfx/renderers/lod_group.h"
#include "engine/input/input.h"

namespace noxa {

void DS_SimulateManager::Describe(TypeBuilder<DS_SimulateManager>& type) {
    type.Field("roatationArg", &DS_SimulateManager::roatationArg, Stored)
        .Field("cameraMoveSpeed", &DS_SimulateManager::cameraMoveSpeed, Stored)
        .Field("syncMianCameraWithScene", &DS_SimulateManager::syncMianCameraWithScene, Stored);
}

void DS_LoadLevel::Describe(TypeBuilder<DS_LoadLevel>& type) {
    type.Field("LoadLevel", &DS_LoadLevel::LoadLevel, Stored);
}

void DS_SimulateManager::OnCreate() {
    DS_SceneManager::OnCreate();
    EnterSimulateMode();
    for (LodGroup* group : SceneObject::FindAll<LodGroup>()) group->SetEnabled(false);
    // The loop walks a copy, so a change to the list while objects are switched off cannot
    // invalidate it.
    for (const auto& piece : std::vector(scenePieces)) {
        if (SceneObject* held = piece ? piece->GetObject() : nullptr) held->SetActive(false);
    }
    SetViewCamera(FindOrMakeCamera());
    StartRoutine(DoUpdate());
}

Camera& DS_SimulateManager::FindOrMakeCamera() {
    // The scene's own camera may not have come to life yet, so `Camera::Main` would miss it.
    for (Camera* camera : SceneObject::FindAll<Camera>()) {
        if (camera->Enabled() && camera->Owner().Tag() == "MainCamera") return *camera;
    }
    SceneObject& object = SceneObject::Create("", &GetTransform());
    object.SetTag("MainCamera");
    return object.AddComponent<Camera>();
}

Routine DS_SimulateManager::DoUpdate() {
    co_await Until([] { return static_cast<bool>(ViewCamera()); });
    co_await EndOfFrame();
    co_await EndOfFrame();
    // This flag is shared by all managers, and the first load of a scene waits for it.
    IsCameraReady = true;
    for (;;) {
        co_await NextFrame();
        if (!syncMianCameraWithScene && ViewCamera()) Fly(ViewCamera()->GetTransform());
    }
}

void DS_SimulateManager::Fly(Transform& camera) {
    if (Input::GetMouseButton(1)) {
        // The totals are absolute angles that start at 0. With the default factor of 4, an axis
        // value of 0.5 turns the camera by 2 degrees.
        m_Yaw += Input::GetAxis("Mouse X") * roatationArg;
        m_Pitch -= Input::GetAxis("Mouse Y") * roatationArg;
        camera.SetEulerAngles({m_Pitch, m_Yaw, 0});
    }
    const std::pair<KeyCode, Vector3> moves[] = {
        {KeyCode::W, kForward}, {KeyCode::S, -kForward}, {KeyCode::A, -kRight}, {KeyCode::D, kRight}};
    // Keys add up: W and D together move 0.4 along each axis, about 0.57 in all, and W with S
    // cancels out. The step is per frame, whatever the frame's duration.
    for (const auto& [key, direction] : moves) {
        if (Input::GetKey(key)) camera.Translate(direction * cameraMoveSpeed);
    }
}

}  // namespace noxa
