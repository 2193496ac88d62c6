/*
 * Keeps the camera rig on its focus and the child camera clear of the ground. The setters for the
 * focus, its distance and its scale lead through RefreshTarget into SetTargetPosition, which
 * stores the target, clamps the camera and, where smoothing is off, places the rig at once.
 * LateUpdate follows the focus transform, glides and turns the rig, and then applies the shake.
 * Clamp and shake both write the position of the camera, not of the rig, so the last to write it
 * wins.
 */
#include "world/camera/main_camera_controller.h"

#include "engine/core/time.h"
#include "engine/core/waits.h"
#include "engine/gfx/cameras/camera.h"
#include "engine/gfx/device/screen.h"
#include "engine/gfx/resources/sprite.h"
#include "engine/gfx/resources/texture.h"
#include "engine/physics/physics.h"
#include "framework/game_layers.h"
#include "engine/tween/tween.h"
#include "world/camera/damped_shake.h"

namespace noxa {
namespace {

using Rig = MainCameraController;

/// The scripts reach some fields through methods as well.
template <auto Field>
void DescribeAccessors(TypeBuilder<Rig>& type, std::string_view getter, std::string_view setter = {}) {
    using T = std::remove_reference_t<decltype(std::declval<Rig&>().*Field)>;
    type.Method(getter, [](Rig& rig) { return rig.*Field; }, Scripted);
    if (!setter.empty()) type.Method(setter, [](Rig& rig, T value) { rig.*Field = value; }, Scripted);
}

}  // namespace

void MainCameraController::Describe(TypeBuilder<MainCameraController>& type) {
    // Scripts that write a field here bypass its setter, so a new _focusDistance, say, shows only
    // when the target is next worked out. LayerCullDis is a second name for defaultLayerDistance
    // and lacks the Stored flag.
    type.Field("_freeControl", &Rig::_freeControl, Stored | Scripted)
        .Field("_autoFocusTarget", &Rig::_autoFocusTarget, Stored | Scripted)
        .Field("_autoMove", &Rig::_autoMove, Stored | Scripted)
        .Field("_autoRotate", &Rig::_autoRotate, Stored | Scripted)
        .Field("_smoothMove", &Rig::_smoothMove, Stored | Scripted)
        .Field("_smoothRotate", &Rig::_smoothRotate, Stored | Scripted)
        .Field("_lerpMove", &Rig::_lerpMove, Stored | Scripted)
        .Field("_moveSpeed", &Rig::_moveSpeed, Stored | Scripted)
        .Field("_rotateSpeed", &Rig::_rotateSpeed, Stored | Scripted)
        .Field("_distanceScale", &Rig::_distanceScale, Stored | Scripted)
        .Field("_curDistanceLen", &Rig::_curDistanceLen, Stored | Scripted)
        .Field("_focusPosition", &Rig::_focusPosition, Stored | Scripted)
        .Field("_focusDistance", &Rig::_focusDistance, Stored | Scripted)
        .Field("_focusOffset", &Rig::_focusOffset, Stored | Scripted)
        .Field("_curDistance", &Rig::_curDistance, Stored | Scripted)
        .Field("_targetPosition", &Rig::_targetPosition, Stored | Scripted)
        .Field("_cameraInnerOffset", &Rig::_cameraInnerOffset, Stored | Scripted)
        .Field("_cameraInnerAngle", &Rig::_cameraInnerAngle, Stored | Scripted)
        .Field("_mainCamera", &Rig::_mainCamera, Stored | Scripted)
        .Field("_focusTransform", &Rig::_focusTransform, Stored | Scripted)
        .Field("_bottomTrans", &Rig::_bottomTrans, Stored | Scripted)
        .Field("_bottomOffsetY", &Rig::_bottomOffsetY, Stored | Scripted)
        .Field("_needAdjustCameraPos", &Rig::_needAdjustCameraPos, Stored | Scripted)
        .Field("defaultLayerDistance", &Rig::defaultLayerDistance, Stored | Scripted)
        .Field("LayerCullDis", &Rig::defaultLayerDistance, Scripted)
        .Method("SetFocusTarget", &Rig::SetFocusTarget, Scripted)
        .Method("SetFocusOffset", &Rig::SetFocusOffset, Scripted)
        .Method("SetFocusPosition", &Rig::SetFocusPosition, Scripted)
        .Method("SetFocusDistance", &Rig::SetFocusDistance, Scripted)
        .Method("SetDistanceScale", &Rig::SetDistanceScale, Scripted)
        .Method("SetTargetPosition", &Rig::SetTargetPosition, Scripted)
        .Method("GetFieldOfView", &Rig::GetFieldOfView, Scripted)
        .Method("SetFieldOfView", &Rig::SetFieldOfView, Scripted)
        .Method("BeginShake", &Rig::BeginShake, Scripted)
        .Method("EndShake", &Rig::EndShake, Scripted)
        .Method("BeginPunch", &Rig::BeginPunch, Scripted)
        .Method("ScreenShot", &Rig::ScreenShot, Scripted)
        .Method("SetLayerCullDistance", [](Rig&, float) {}, Scripted);
    DescribeAccessors<&Rig::_freeControl>(type, "IsFreeControl", "SetFreeControl");
    DescribeAccessors<&Rig::_autoFocusTarget>(type, "IsAutoFocusTarget", "SetAutoFocusTarget");
    DescribeAccessors<&Rig::_autoMove>(type, "IsAutoMove", "SetAutoMove");
    DescribeAccessors<&Rig::_autoRotate>(type, "IsAutoRotate", "SetAutoRotate");
    DescribeAccessors<&Rig::_smoothMove>(type, "IsSmoothMove", "SetSmoothMove");
    DescribeAccessors<&Rig::_smoothRotate>(type, "IsSmoothRotate", "SetSmoothRotate");
    DescribeAccessors<&Rig::_lerpMove>(type, "IsLerpMove", "SetLerpMove");
    DescribeAccessors<&Rig::_moveSpeed>(type, "GetMoveSpeed", "SetMoveSpeed");
    DescribeAccessors<&Rig::_rotateSpeed>(type, "GetRotateSpeed", "SetRotateSpeed");
    // From here on only getters are added, since the setters bound above do more than store the
    // value: they lead on to the target, the clamp and the rig.
    DescribeAccessors<&Rig::_distanceScale>(type, "GetDistanceScale");
    DescribeAccessors<&Rig::_focusPosition>(type, "GetFocusPosition");
    DescribeAccessors<&Rig::_targetPosition>(type, "GetTargetPosition");
    DescribeAccessors<&Rig::_focusDistance>(type, "GetFocusDistance");
    DescribeAccessors<&Rig::_focusOffset>(type, "GetFocusOffset");
    DescribeAccessors<&Rig::_focusTransform>(type, "GetFocusTarget");
}

void MainCameraController::OnCreate() {
    Owner().KeepAcrossScenes();
    m_NavMeshMask = LayerMask::Of({GameLayers::kNavMesh});
}

// The order matters: the focus is followed first so that the rig heads for this frame's target,
// and the shake comes last because following may clamp or reset the camera.
void MainCameraController::LateUpdate() {
    if (_freeControl) return;
    FollowFocus();
    if (_autoMove && _smoothMove) MoveToTarget();
    if (_autoRotate && _smoothRotate) TurnToFocus();
    if (m_Shake) {
        // The first frame has zero seconds and so the full amplitude. With frequency 2 and damping
        // 1, the offset after 0.25 seconds is cos(pi) * exp(-0.25), about -0.78 of it.
        OffsetCamera(m_Shake->amplitude * DampedShake(m_Shake->seconds, m_Shake->frequency, m_Shake->damping));
        m_Shake->seconds += Time::Delta();
    }
}

void MainCameraController::FollowFocus() {
    if (_autoFocusTarget && _focusTransform) SetFocusPosition(_focusTransform->Position() + _focusOffset);
}

void MainCameraController::MoveToTarget() {
    const Vector3 from = GetTransform().Position();
    const float step = _moveSpeed * Time::Delta();
    // At speed 10 and a frame of 0.02 seconds the step is 0.2: a fifth of the remaining way with
    // _lerpMove, which slows down as it nears, or else 0.2 units.
    GetTransform().SetPosition(_lerpMove ? Lerp(from, _targetPosition, step) : MoveTowards(from, _targetPosition, step));
}

void MainCameraController::TurnToFocus() {
    Transform& rig = GetTransform();
    const Vector3 toFocus = _focusPosition - rig.Position();
    if (Angle(rig.Forward(), toFocus) <= 0) return;
    rig.SetForward(RotateTowards(rig.Forward(), toFocus, _rotateSpeed * Time::Delta(), 9999));
}

void MainCameraController::SetFocusTarget(Ref<Transform> target) {
    _focusTransform = std::move(target);
    // With a null target, or with _autoFocusTarget off, this does nothing and the last focus
    // position stays in force.
    FollowFocus();
}

void MainCameraController::SetFocusOffset(Vector3 offset) {
    _focusOffset = offset;
    FollowFocus();
}

void MainCameraController::SetFocusPosition(Vector3 position) {
    _focusPosition = position;
    RefreshTarget();
}

void MainCameraController::SetFocusDistance(Vector3 distance) {
    _focusDistance = distance;
    RefreshTarget();
}

void MainCameraController::SetDistanceScale(float scale) {
    _distanceScale = scale;
    RefreshTarget();
}

void MainCameraController::SetTargetPosition(Vector3 position) {
    _targetPosition = position;
    // ClampToGround uses both references unchecked, so this test has to stand before it. It also
    // runs under free control, where the rig itself is left alone.
    if (_focusTransform && _mainCamera) ClampToGround();
    if (_freeControl) return;
    // The jump comes before the turn, because LookAt has to aim from the new position.
    if (_autoMove && !_smoothMove) GetTransform().SetPosition(position);
    if (_autoRotate && !_smoothRotate) GetTransform().LookAt(_focusPosition);
}

std::optional<float> MainCameraController::FindFloor() const {
    const Vector3 rig = GetTransform().Position();
    std::optional<float> floor;
    if (_bottomTrans) {
        // With the bottom at 2 and an offset of 0.6, a rig at 2.1 is too low and the floor becomes
        // 2.6.
        if (const float lowest = _bottomTrans->Position().y + _bottomOffsetY; rig.y < lowest) floor = lowest;
    }
    const Ray towardsRig(_focusPosition, rig - _focusPosition);
    // The ray is cut off at the rig, so ground behind it does not count.
    if (const auto hit = Physics::Raycast(towardsRig, glm::distance(rig, _focusPosition), m_NavMeshMask)) {
        // The higher floor wins; minus infinity lets the hit stand alone where the first check
        // found nothing.
        floor = std::max(floor.value_or(-kInfinity), hit->point.y);
    }
    return floor;
}

void MainCameraController::ClampToGround() {
    const std::optional<float> floor = FindFloor();
    if (!floor) {
        // The camera goes back once, when the floor is gone; doing so on each call would wipe out
        // any other local offset.
        if (std::exchange(_needAdjustCameraPos, false)) OffsetCamera({});
        return;
    }
    const Vector3 followed = _focusTransform->Position(), rig = GetTransform().Position();
    // Similar triangles give the point of the line at floor height: followed at 5, rig at 1 and
    // floor at 2 make (5 - 2) / (5 - 1) = 0.75, and three quarters of the way from 5 down to 1 is
    // 2.
    const float share = (followed.y - *floor) / (followed.y - rig.y);
    // With all three at one height no point of the line is better than another.
    _mainCamera->GetTransform().SetPosition(std::isnan(share) ? rig : Lerp(followed, rig, share));
    _needAdjustCameraPos = true;
}

void MainCameraController::OffsetCamera(Vector3 offset) {
    if (_mainCamera) _mainCamera->GetTransform().SetLocalPosition(offset);
}

float MainCameraController::GetFieldOfView() const {
    return _mainCamera ? _mainCamera->fieldOfView : 0;
}

void MainCameraController::SetFieldOfView(float angle) {
    if (_mainCamera) _mainCamera->fieldOfView = Clamp(angle, 20, 90);
}

void MainCameraController::BeginShake(float x, float y, float z, float frequency, float damping) {
    m_Shake = Shake{{x, y, z}, frequency, damping};
}

void MainCameraController::EndShake() {
    m_Shake.reset();
    // The shake leaves the camera at its last offset, so it has to be put back here.
    OffsetCamera({});
}

void MainCameraController::BeginPunch(Vector3 punch, float duration) {
    if (_mainCamera) Tween::PunchPosition(_mainCamera->GetTransform(), punch, duration);
}

void MainCameraController::ScreenShot(Function callback) {
    StartRoutine(Capture(std::move(callback)));
}

Routine MainCameraController::Capture(Function callback) {
    // The callback is taken by value, so the routine's own copy outlives this wait. Reading the
    // screen earlier could catch an unfinished frame.
    co_await EndOfFrame();
    const Rect screen{0, 0, Screen::Size().x, Screen::Size().y};
    auto& texture = Create<Texture2D>(Screen::Width(), Screen::Height(), TextureFormat::RGB24);
    texture.ReadScreen(screen);
    texture.Apply();
    if (callback) callback(&Sprite::Of(texture, screen));
}

}  // namespace noxa
