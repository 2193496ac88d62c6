#pragma once

#include <optional>

#include "engine/reflect/function.h"
#include "engine/scene/layers.h"
#include "engine/scene/scene_object.h"

namespace noxa {

class Camera;

/// The rig that carries the world's camera as its child, and outlives scenes.
///
/// After the frame's updates the rig moves towards its target, `focus position + focus distance * scale`, and turns
/// towards the focus. The child camera rests at the rig's origin, except while it is pulled in front of the ground,
/// shaken or punched.
class MainCameraController final : public Component {
public:
    static void Describe(TypeBuilder<MainCameraController>& type);

    /// Each of these works the target position out anew.
    void SetFocusTarget(Ref<Transform> target);
    void SetFocusOffset(Vector3 offset);
    void SetFocusPosition(Vector3 position);
    void SetFocusDistance(Vector3 distance);
    void SetDistanceScale(float scale);
    /// Also pulls the camera in, or lets it back, for where the rig stands now.
    void SetTargetPosition(Vector3 position);

    /// 20 to 90 degrees; 0 without a camera.
    float GetFieldOfView() const;
    void SetFieldOfView(float angle);

    /// It fades, but holds the camera until `EndShake`.
    void BeginShake(float x, float y, float z, float frequency, float damping);
    void EndShake();
    void BeginPunch(Vector3 punch, float duration);
    /// Calls back at the end of the frame, with a sprite of the screen.
    void ScreenShot(Function callback);

    bool _freeControl = false;  ///< The rig stays wherever somebody else puts it.
    bool _autoFocusTarget = true;
    bool _autoMove = true;
    bool _autoRotate = true;
    /// Without these the rig jumps, or turns at once, whenever the target is set.
    bool _smoothMove = true;
    bool _smoothRotate = true;
    bool _lerpMove = false;  ///< `_moveSpeed` is a share of the way a second, not a distance.
    float _moveSpeed = 10;
    float _rotateSpeed = kPi;  ///< Radians a second.
    float _distanceScale = 1;
    Vector3 _focusPosition{1};
    Vector3 _focusDistance{1};
    Vector3 _focusOffset;
    Vector3 _targetPosition;
    Ref<Camera> _mainCamera;
    Ref<Transform> _focusTransform;
    /// The camera stays `_bottomOffsetY` above this.
    Ref<Transform> _bottomTrans;
    float _bottomOffsetY = 0.6f;
    bool _needAdjustCameraPos = false;  ///< The camera is pulled in.

    /// Held for the scripts.
    float _curDistanceLen = 1;
    Vector3 _curDistance{1};
    Vector3 _cameraInnerOffset;
    Vector3 _cameraInnerAngle;
    float defaultLayerDistance = 100;

private:
    struct Shake {
        Vector3 amplitude;
        float frequency = 1;
        float damping = 1;
        float seconds = 0;
    };

    void OnCreate() override;
    void LateUpdate() override;

    void FollowFocus();
    void RefreshTarget() { SetTargetPosition(_focusPosition + _focusDistance * _distanceScale); }
    void MoveToTarget();
    void TurnToFocus();
    /// The height that the camera must keep, if anything is in its way.
    std::optional<float> FindFloor() const;
    void ClampToGround();
    void OffsetCamera(Vector3 offset);
    Routine Capture(Function callback);

    LayerMask m_NavMeshMask;
    std::optional<Shake> m_Shake;
};

}  // namespace noxa
