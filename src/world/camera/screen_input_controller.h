#pragma once

#include "world/camera/screen_gestures.h"

namespace noxa {

/// The gestures of the game world. A drag orbits the `MainCameraController` of the same object about its focus, or in
/// photo mode turns `realCam` on the spot.
class ScreenInputController final : public ScreenGestures {
public:
    static void Describe(TypeBuilder<ScreenInputController>& type);

    ScreenInputController() : ScreenGestures(128, 3) {}

    /// Sets the local height of `realCam`.
    void ChangeCameraHeight(float height);

    bool _isDrag = false;      ///< A drag is under way.
    bool ifShotState = false;  ///< Photo mode.
    Ref<SceneObject> realCam;
    float rotateSpeed = 3;  ///< Pixels to a degree in photo mode.

private:
    void Rotate(Vector2 drag) override;
    void OnDragStateSet(bool dragging) override { _isDrag = dragging; }
    void TurnPhotoCamera(Vector2 drag);

    float m_PhotoPitch = 0;
};

/// The gestures of the login scene, where a drag orbits the stand of the role that is shown.
class LoginSceneCameraController final : public ScreenGestures {
public:
    static void Describe(TypeBuilder<LoginSceneCameraController>& type);

    LoginSceneCameraController();

    Ref<SceneObject> loginStand;
    Vector3 offset;
    Vector3 targetPos;  ///< The centre of the orbit; taken from the two above at the start.

    /// Held for the scripts.
    Ref<SceneObject> camera;
    float defaultDis = 4;

private:
    void Start() override;
    void Rotate(Vector2 drag) override { Orbit(targetPos, drag); }
};

}  // namespace noxa
