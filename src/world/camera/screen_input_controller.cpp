/*
 * Applies the drags that `ScreenGestures` reads to a camera, in the game world and in the login
 * scene. In the world a drag takes one of two ways by `ifShotState`: it orbits the rig about its
 * focus, or it turns `realCam` in place. In the login scene the centre of the orbit is fixed once,
 * at the start.
 */
#include "world/camera/screen_input_controller.h"

#include "framework/util/util.h"
#include "world/camera/main_camera_controller.h"

namespace noxa {

void ScreenInputController::Describe(TypeBuilder<ScreenInputController>& type) {
    type.Field("_isDrag", &ScreenInputController::_isDrag, Scripted)
        .Field("realCam", &ScreenInputController::realCam, Stored | Scripted)
        .Field("rotateSpeed", &ScreenInputController::rotateSpeed, Stored | Scripted)
        .Field("ifShotState", &ScreenInputController::ifShotState, Stored | Scripted)
        .Method("ChangeCameraHeight", &ScreenInputController::ChangeCameraHeight, Scripted);
}

void ScreenInputController::ChangeCameraHeight(float height) {
    if (!realCam) return;
    const Vector3 position = realCam->GetTransform().LocalPosition();
    realCam->GetTransform().SetLocalPosition({position.x, height, position.z});
}

void ScreenInputController::Rotate(Vector2 drag) {
    if (ifShotState) return TurnPhotoCamera(drag);
    auto* rig = Owner().GetComponent<MainCameraController>();
    if (!rig) return;

    Orbit(rig->_focusPosition, drag);
    const Vector3 away = GetTransform().Position() - rig->_focusPosition;
    // The orbit has moved this object, so the rig's focus distance gets the new direction but
    // keeps its old length: 8 units stay 8, whether the object stands 5 or 10 from the focus. The
    // floor of 0.1 prevents a division by zero at the focus itself.
    rig->SetFocusDistance(glm::length(rig->_focusDistance) * away / std::max(glm::length(away), 0.1f));
    Util::CallMethod("MainCameraManager", "OnFocusDistanceChanged", true, true);
}

void ScreenInputController::TurnPhotoCamera(Vector2 drag) {
    if (!realCam) return;
    Transform& camera = realCam->GetTransform();
    // A larger `rotateSpeed` turns more slowly: at 3, a drag of 30 pixels makes 10 degrees. The
    // pitch is kept in its own field, so a pitch set on the camera elsewhere is overwritten by the
    // next drag.
    m_PhotoPitch = Clamp(m_PhotoPitch - drag.y / rotateSpeed, -45, 45);
    camera.SetEulerAngles({m_PhotoPitch, camera.EulerAngles().y + drag.x / rotateSpeed, 0});
}

void LoginSceneCameraController::Describe(TypeBuilder<LoginSceneCameraController>& type) {
    type.Field("camera", &LoginSceneCameraController::camera, Stored | Scripted)
        .Field("loginStand", &LoginSceneCameraController::loginStand, Stored | Scripted)
        .Field("offset", &LoginSceneCameraController::offset, Stored | Scripted)
        .Field("targetPos", &LoginSceneCameraController::targetPos, Stored | Scripted)
        .Field("defaultDis", &LoginSceneCameraController::defaultDis, Stored | Scripted);
}

// The lower corners that refuse drags reach up to half the screen here, against a third in the
// game world.
LoginSceneCameraController::LoginSceneCameraController() : ScreenGestures(24, 2) {
    _freeCameraScale = false;
    _minAngle = -20;
    _maxAngle = 30;
}

// The stand's position is read once, so a stand that moves later is not followed. Without a stand,
// the stored `targetPos` remains the centre.
void LoginSceneCameraController::Start() {
    ScreenGestures::Start();
    if (loginStand) targetPos = loginStand->GetTransform().Position() + offset;
}

}  // namespace noxa
