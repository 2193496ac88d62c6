/*
 * Moves cameras other than the main one: one follows a target, one is panned by a joystick and one
 * shakes. Each works alone on a transform and does its moving in its frame update. The joystick
 * events only prepare a step and tell the scripts, while the shake starts from the position that
 * the object has when it is enabled.
 */
#include "world/camera/secondary_cameras.h"

#include "engine/core/time.h"
#include "framework/util/util.h"
#include "world/camera/damped_shake.h"

namespace noxa {
namespace {

constexpr const char* kPanScripts = "CameraJoyStickManager";
// The furthest that the pan may go from the local origin, along x and along z.
constexpr Vector2 kPanReach{300, 150};

}  // namespace

void CameraFollow::Describe(TypeBuilder<CameraFollow>& type) {
    type.Field("target", &CameraFollow::target, Stored)
        .Field("dir", &CameraFollow::dir, Stored)
        .Method("SetDistance", &CameraFollow::SetDistance, Scripted)
        .Method("SetTarget", &CameraFollow::SetTarget, Scripted);
}

void CameraFollow::Update() {
    if (!target) return;
    const Vector3 point = target->GetTransform().Position();
    // The offset is in world axes, so the camera does not swing round when the target turns. The
    // position has to be set before looking, as the view direction depends on it.
    GetTransform().SetPosition(point + dir);
    GetTransform().LookAt(point);
}

void CameraJoyStickController::Describe(TypeBuilder<CameraJoyStickController>& type) {
    type.Field("moveSpeed", &CameraJoyStickController::moveSpeed, Stored | Scripted)
        .Field("moveCamera", &CameraJoyStickController::moveCamera, Stored | Scripted)
        .Field("inScreenShot", &CameraJoyStickController::inScreenShot, Stored | Scripted)
        .Method("OnMoveStart", &CameraJoyStickController::OnMoveStart, Scripted)
        .Method("OnMove", &CameraJoyStickController::OnMove, Scripted)
        .Method("OnMoveEnd", &CameraJoyStickController::OnMoveEnd, Scripted);
}

void CameraJoyStickController::OnMoveStart() {
    if (inScreenShot) Util::CallMethod(kPanScripts, "OnMoveStart");
}

void CameraJoyStickController::OnMove(Vector2 direction) {
    if (!inScreenShot || !moveCamera) return;
    // Cleared first, so that a centred stick stops the pan, and an axis that fails its test below
    // stands still.
    m_Step = {};
    if (Approximately(direction, Vector2())) return;

    const Vector2 velocity = Normalized(direction) * moveSpeed;
    const Vector3 position = moveCamera->GetTransform().LocalPosition();
    // Each axis is tested by itself, with the travel of a whole second rather than of one frame.
    // At x = 299.5 and a speed of 1, a push to the right would give 300.5, so x stops while z may
    // still move. The stick's y drives the camera's z.
    if (std::abs(position.x + velocity.x) <= kPanReach.x) m_Step.x = velocity.x * Time::Delta();
    if (std::abs(position.z + velocity.y) <= kPanReach.y) m_Step.z = velocity.y * Time::Delta();
    Util::CallMethod(kPanScripts, "OnMove");
}

void CameraJoyStickController::OnMoveEnd() {
    if (!inScreenShot) return;
    m_Step = {};
    Util::CallMethod(kPanScripts, "OnMoveEnd");
}

void CameraJoyStickController::Update() {
    if (inScreenShot && moveCamera && m_Step != Vector3()) moveCamera->GetTransform().Translate(m_Step);
}

void ShakeCamera::Describe(TypeBuilder<ShakeCamera>& type) {
    type.Field("_needShake", &ShakeCamera::_needShake, Stored)
        .Field("_freq", &ShakeCamera::_freq, Stored)
        .Field("_damp", &ShakeCamera::_damp, Stored)
        .Field("_xShake", &ShakeCamera::_xShake, Stored)
        .Field("_yShake", &ShakeCamera::_yShake, Stored)
        .Field("_zShake", &ShakeCamera::_zShake, Stored)
        .Field("_maxShakeTime", &ShakeCamera::_maxShakeTime, Stored)
        .Method("EndShake", &ShakeCamera::EndShake, ByName);
}

// Each enabling starts a new shake from time zero, about the position held at that moment.
// `OnDisable` returns the object there, so the next enabling does not take a shaken position for
// the origin.
void ShakeCamera::OnEnable() {
    m_Origin = GetTransform().LocalPosition();
    m_Seconds = 0;
    m_IsShaking = true;
}

void ShakeCamera::OnDisable() {
    GetTransform().SetLocalPosition(m_Origin);
}

void ShakeCamera::LateUpdate() {
    if (!_needShake || !m_IsShaking) return;
    // Computed from the origin and not from the current position, so the offsets do not add up
    // over the frames.
    GetTransform().SetLocalPosition(m_Origin + Vector3(_xShake, _yShake, _zShake) * DampedShake(m_Seconds, _freq, _damp));
    m_Seconds += Time::Delta();
    // Time advances after the offset is set, so the first frame samples the shake at zero seconds.
    if (m_Seconds >= _maxShakeTime) EndShake();
}

}  // namespace noxa
