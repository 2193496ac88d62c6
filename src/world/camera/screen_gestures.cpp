/*
 * Turns mouse or touch input into picks, zooms and camera turns, choosing the device by platform
 * each frame. Picks and zooms go out as calls to the scripts named by kScripts; turns pass through
 * Drag to Rotate, and Orbit does the arithmetic of swinging the rig round a centre. m_ClickBegun,
 * m_DragBegun and m_Pinching carry a gesture from one frame to the next. Touches are filtered by
 * Accepts before the gestures read them, and Pick needs the layers that Start looks up.
 */
#include "world/camera/screen_gestures.h"

#include "engine/core/time.h"
#include "engine/gfx/cameras/camera.h"
#include "engine/gfx/device/screen.h"
#include "engine/gui/events/event_system.h"
#include "engine/os/environment.h"
#include "framework/game_layers.h"
#include "framework/network/network_manager.h"
#include "framework/util/util.h"
#include "world/camera/actor_tag.h"

namespace noxa {
namespace {

constexpr const char* kScripts = "MainCameraManager";
constexpr float kPickDistance = 150;
constexpr float kLeastMovement = 0.01f;
constexpr float kZoomPerScreenWidth = 2.5f;
constexpr double kZoomPerNotch = -0.2;
constexpr float kPixelsPerMouseUnit = 10;
constexpr float kSecondsBetweenReports = 10;

bool IsOverInterface(int pointerId = PointerEventData::kMouseId) {
    const EventSystem* events = EventSystem::Current();
    return events && events->IsPointerOverObject(pointerId);
}

Vector2 MouseMovement() {
    return {Input::GetAxis("Mouse X"), Input::GetAxis("Mouse Y")};
}

bool IsNoticeable(Vector2 movement) {
    return std::abs(movement.x) > kLeastMovement || std::abs(movement.y) > kLeastMovement;
}

bool IsOnLayer(const RaycastHit& hit, int layer) {
    return hit.GetTransform() && hit.GetTransform()->Owner().Layer() == layer;
}

void ReportActor(const char* function, const RaycastHit& hit) {
    if (const auto* tag = hit.GetTransform()->Owner().GetComponent<ActorTag>()) {
        Util::CallMethod(kScripts, function, tag->_actorType, tag->_actorID, tag->_actorTemplateID, tag->_actorID2);
    }
}

void ReportGround(Vector3 point) {
    // On mobile the script gets the point alone, elsewhere also the state of the shift keys, so
    // OnPickNavMesh has to accept both forms.
    if (Environment::Get().IsMobile()) {
        Util::CallMethod(kScripts, "OnPickNavMesh", point);
    } else {
        const bool shift = Input::GetKey(KeyCode::LeftShift) || Input::GetKey(KeyCode::RightShift);
        Util::CallMethod(kScripts, "OnPickNavMesh", point, shift);
    }
}

void ReportZoom(double amount) {
    Util::CallMethod(kScripts, "OnCameraDistanceScale", amount);
}

}  // namespace

void ScreenGestures::Describe(TypeBuilder<ScreenGestures>& type) {
    type.Field("_freeScreenPick", &ScreenGestures::_freeScreenPick, Stored | Scripted)
        .Field("_freeCameraRotate", &ScreenGestures::_freeCameraRotate, Stored | Scripted)
        .Field("_xRotation", &ScreenGestures::_xRotation, Stored | Scripted)
        .Field("_yRotation", &ScreenGestures::_yRotation, Stored | Scripted)
        .Field("_freeCameraScale", &ScreenGestures::_freeCameraScale, Stored | Scripted)
        .Field("_rotateSpeed", &ScreenGestures::_rotateSpeed, Stored | Scripted)
        .Field("_minAngle", &ScreenGestures::_minAngle, Stored | Scripted)
        .Field("_maxAngle", &ScreenGestures::_maxAngle, Stored | Scripted);
}

void ScreenGestures::Start() {
    _rotateSpeed = kTurnPerScreenWidth;
    m_PlayerLayer = Layers::NameToLayer(GameLayers::kPlayer);
    m_NavMeshLayer = Layers::NameToLayer(GameLayers::kNavMesh);
}

void ScreenGestures::Update() {
    m_SecondsToNextReport -= Time::Delta();
    if (Environment::Get().IsMobile()) {
        ReadTouches();
    } else {
        ReadMouse();
    }
}

void ScreenGestures::ReadMouse() {
    if (_freeScreenPick) PickByMouse();
    if (_freeCameraScale) ZoomByWheel();
    if (_freeCameraRotate) RotateByMouse();
}

// A click is a press and release with no noticeable movement between. A press on the interface
// does not begin one, and movement while the button is held cancels it until the next press.
void ScreenGestures::PickByMouse() {
    if (Input::GetMouseButtonDown(0)) {
        m_ClickBegun = !IsOverInterface();
    } else if (Input::GetMouseButtonUp(0)) {
        if (m_ClickBegun) Pick(Input::MousePosition());
    } else if (Input::GetMouseButton(0) && IsNoticeable(MouseMovement())) {
        m_ClickBegun = false;
    }
}

void ScreenGestures::ZoomByWheel() {
    const float notches = Input::GetAxis("Mouse ScrollWheel");
    if (notches == 0) return;
    ReportActivity();
    ReportZoom(notches * kZoomPerNotch);
}

void ScreenGestures::RotateByMouse() {
    if (Input::GetMouseButtonDown(1)) {
        if (IsValidPoint(Input::MousePosition())) SetDragging(EventSystem::Current() != nullptr);
    } else if (!Input::GetMouseButton(1)) {
        SetDragging(false);
    } else if (m_DragBegun) {
        // Scaled to pixels, the unit that Orbit and the touch drags work in.
        Drag(MouseMovement() * kPixelsPerMouseUnit);
        ReportActivity();
    }
}

void ScreenGestures::ReadTouches() {
    if (Input::Touches().empty()) {
        m_ClickBegun = m_Pinching = false;
        return SetDragging(false);
    }
    m_Touches.clear();
    for (const Touch& touch : Input::Touches()) {
        if (Accepts(touch)) m_Touches.push_back(touch);
    }
    if (_freeScreenPick) PickByTouch();
    if (_freeCameraScale) ZoomByPinch();
    if (_freeCameraRotate) RotateByTouch();
    ReportActivity();
}

bool ScreenGestures::Accepts(const Touch& touch) {
    if (touch.fingerId < 0 || touch.fingerId >= std::ssize(m_BeganOnInterface)) return false;
    auto marked = m_BeganOnInterface[touch.fingerId];
    if (touch.phase == TouchPhase::Began) {
        marked = IsOverInterface(touch.fingerId);
        return !marked;
    }
    if (touch.IsOver()) marked = false;
    // A running drag or pinch may slide across the interface without losing its finger; otherwise
    // a finger there is refused.
    return !marked && (m_DragBegun || m_Pinching || !IsOverInterface(touch.fingerId));
}

void ScreenGestures::PickByTouch() {
    // Any number of fingers but one counts as Canceled, which ends the click.
    const TouchPhase phase = m_Touches.size() == 1 ? m_Touches[0].phase : TouchPhase::Canceled;
    // The pick comes before the flag is updated, as Ended itself clears it. Began, Stationary,
    // Ended makes a click; Began, Moved, Ended does not.
    if (phase == TouchPhase::Ended && m_ClickBegun) Pick(m_Touches[0].position);
    if (phase != TouchPhase::Stationary) m_ClickBegun = phase == TouchPhase::Began;
}

void ScreenGestures::ZoomByPinch() {
    if (m_Touches.size() != 2) {
        m_Pinching = false;
        return;
    }
    const Touch &first = m_Touches[0], &second = m_Touches[1];
    if (first.phase != TouchPhase::Moved || second.phase != TouchPhase::Moved) return;

    const float span = glm::distance(first.position, second.position);
    const float before = std::exchange(m_LastPinchSpan, span);
    if (m_Pinching) {
        // On a screen 1000 wide, fingers closing from 300 to 200 apart report (300 - 200) / 1000 *
        // 2.5 = 0.25; spreading them gives a negative amount.
        ReportZoom((before - span) / Screen::Width() * kZoomPerScreenWidth);
    } else {
        // The first frame of a pinch only records the span, as there is nothing yet to compare it
        // with.
        m_Pinching = IsValidPoint(first.position) && IsValidPoint(second.position);
    }
}

void ScreenGestures::RotateByTouch() {
    if (m_Touches.size() != 1 || m_Touches[0].IsOver()) return SetDragging(false);

    const Touch& touch = m_Touches[0];
    if (touch.phase == TouchPhase::Began && IsValidPoint(touch.position)) {
        SetDragging(true);
        // Without this the first move would be measured from where an earlier drag ended.
        m_LastDragPoint = touch.position;
    } else if (touch.phase == TouchPhase::Moved && m_DragBegun) {
        Drag(touch.position - std::exchange(m_LastDragPoint, touch.position));
    }
}

void ScreenGestures::Pick(Vector2 screenPoint) {
    const Camera* camera = Camera::Main();
    if (!camera) return;
    const LayerMask layers = LayerMask::OfLayer(m_PlayerLayer) | LayerMask::OfLayer(m_NavMeshLayer);
    const int count = Physics::RaycastInto(camera->ScreenPointToRay(screenPoint), m_Hits, kPickDistance, layers);
    if (count == 0) return;

    ReportActivity();
    // A single hit is reported at once. Several go into a list of actors, with ground hits left
    // out, and the panel is opened after the list is filled.
    if (count == 1) {
        return IsOnLayer(m_Hits[0], m_NavMeshLayer) ? ReportGround(m_Hits[0].point) : ReportActor("OnPickActor", m_Hits[0]);
    }
    for (const RaycastHit& hit : std::span(m_Hits).first(count)) {
        if (IsOnLayer(hit, m_PlayerLayer)) ReportActor("AddShowActorList", hit);
    }
    Util::CallMethod(kScripts, "DoShowActorListPanel");
}

void ScreenGestures::Drag(Vector2 drag) {
    // A factor of 0 shuts its axis off, and the test comes afterwards so that such a drag turns
    // nothing.
    drag *= Vector2(_xRotation, _yRotation);
    if (IsNoticeable(drag)) Rotate(drag);
}

void ScreenGestures::Orbit(Vector3 center, Vector2 drag) {
    Transform& rig = GetTransform();
    // The width serves both axes, so that a pixel is the same angle either way.
    const Vector2 degrees = drag / static_cast<float>(Screen::Width()) * _rotateSpeed;
    const float present = rig.LocalEulerAngles().x;
    // Angles past 90 are read as negative, so 350 becomes -10 and can be compared with the limits.
    const float pitch = (present > 90 ? present - 360 : present) - degrees.y;
    // A pitch outside the limits may still change if it heads back. With _minAngle at 10, going
    // from 5 to 7 is allowed although 7 is too low; without this the rig would be stuck there.
    const bool turnsBack = (drag.y < 0 && pitch <= _minAngle) || (drag.y > 0 && pitch >= _maxAngle);
    if (turnsBack || (pitch > _minAngle && pitch < _maxAngle)) rig.RotateAround(center, rig.Right(), -degrees.y);
    rig.RotateAround(center, kUp, degrees.x);
}

// RotateByMouse calls this on every frame with the button up, so OnDragStateSet has to put up with
// repeats.
void ScreenGestures::SetDragging(bool dragging) {
    m_DragBegun = dragging;
    OnDragStateSet(dragging);
}

bool ScreenGestures::IsValidPoint(Vector2 point) const {
    // On a screen 1000 wide, x between 250 and 750 is good at any height; nearer the sides, y must
    // exceed the height limit.
    const int left = Screen::Width() / 4, right = 3 * Screen::Width() / 4, top = Screen::Height() / m_CornerHeightDivisor;
    return (point.x > left && point.x < right) || point.y > top;
}

void ScreenGestures::ReportActivity() {
    // Update counts this down; one report silences the next ten seconds, however much input comes.
    if (m_SecondsToNextReport >= 0) return;
    m_SecondsToNextReport = kSecondsBetweenReports;
    NetworkManager::BrocastUIOperEvent();
}

}  // namespace noxa
