/*
 * Handles the skill buttons, the stick that aims a skill, the area that cancels it and the
 * cooldown display. The pointer events go to functions of the scripts' `SkillButtonPanel`. The
 * aiming stick has a fixed order: entering takes over the pointer and fixes the centre, dragging
 * measures from that centre, and the release puts everything back. The cooldown runs by itself in
 * `Update` once `SetCD` has given it a time.
 */
#include "world/controls/skill_controls.h"

#include "engine/core/service.h"
#include "engine/core/time.h"
#include "engine/gui/graphics/image.h"
#include "world/controls/canvas_point.h"

namespace noxa {
namespace {

// The z given to points found on the interface. `OnDrag` drops it again, and gives the knob the z
// of the centre.
constexpr float kInterfacePlaneZ = 100;

struct ButtonScripts {
    CachedLuaFunction down{"SkillButtonPanel.OnButtonDown"};
    CachedLuaFunction up{"SkillButtonPanel.OnButtonUp"};
};

}  // namespace

void SkillButtonController::Describe(TypeBuilder<SkillButtonController>& type) {
    type.Field("buttonIndex", &SkillButtonController::buttonIndex, Stored | Scripted)
        .Field("key", &SkillButtonController::key, Stored | Scripted)
        .Method("OnPointerDown", &SkillButtonController::OnPointerDown, Scripted)
        .Method("OnPointerUp", &SkillButtonController::OnPointerUp, Scripted);
}

void SkillButtonController::OnPointerDown(PointerEventData&) { Service<ButtonScripts>().down(buttonIndex); }
void SkillButtonController::OnPointerUp(PointerEventData&) { Service<ButtonScripts>().up(buttonIndex); }

void NewSkillJoyStickController::Describe(TypeBuilder<NewSkillJoyStickController>& type) {
    using Self = NewSkillJoyStickController;
    // `RestJoystick` can be called by scripts but does nothing.
    type.Field("joystick", &Self::joystick, Stored | Scripted)
        .Field("joystickBase", &Self::joystickBase, Stored | Scripted)
        .Field("radius", &Self::radius, Stored | Scripted)
        .Field("moveLimit", &Self::moveLimit, Stored | Scripted)
        .Field("isMoved", &Self::isMoved, Scripted)
        .Field("OnMoveFuncStr", &Self::OnMoveFuncStr, Stored | Scripted)
        .Method("RestJoystick", [](Self&) {}, Scripted)
        .Method("GetPosByScreenPos", &Self::GetPosByScreenPos, Scripted)
        .Method("OnPointerDown", &Self::OnPointerDown, Scripted)
        .Method("OnDrag", &Self::OnDrag, Scripted)
        .Method("OnPointerUp", &Self::OnPointerUp, Scripted)
        .Method("OnPointerEnter", &Self::OnPointerEnter, Scripted);
}

void NewSkillJoyStickController::OnPointerEnter(PointerEventData& event) {
    // A pointer that already drags something is left alone. Otherwise this object becomes the
    // target of both drag and press, so the drags and the release that follow come here.
    if (event.pointerDrag) return;
    event.pointerDrag = event.pointerPress = Owner();
    m_Center = joystickBase->Position();
    m_OnEnter();
}

void NewSkillJoyStickController::OnDrag(PointerEventData& event) {
    const Vector2 offset = ClampLength(Vector2(GetPosByScreenPos(*joystick, event.position) - m_Center), radius);
    const float distance = glm::length(offset);
    // Until the finger has gone `moveLimit` from the centre, nothing moves and the scripts hear
    // nothing. After that the limit no longer applies: with the default sizes a first offset of
    // 0.3 is ignored, but coming back to 0.3 later reports a share of 0.2.
    if (!isMoved) {
        if (distance < moveLimit) return;
        m_OnFirstDrag();
    }
    if (joystick) joystick->SetPosition(m_Center + Vector3(offset, 0));
    isMoved = true;
    // Scripts may change the name at any time, so the function is bound again when the two differ.
    if (m_OnMove.Name() != OnMoveFuncStr) m_OnMove = CachedLuaFunction(OnMoveFuncStr);
    // The offset was cut to `radius`, so the share ends at 1: with a radius of 1.5, a finger 0.75
    // away gives 0.5 and one 3 away gives 1.
    m_OnMove(Normalized(offset), distance / radius);
}

void NewSkillJoyStickController::OnPointerUp(PointerEventData& event) {
    if (joystick) joystick->SetPosition(m_Center);
    // Without this, `OnPointerEnter` would take the pointer for one that is still dragging, and
    // refuse it.
    event.pointerDrag = nullptr;
    Owner().SetActive(false);
    isMoved = false;
    // The scripts are called last, when the stick is already hidden and `isMoved` is cleared, so
    // what they change on it is not undone here.
    m_OnButtonUp();
    m_OnPointerUp();
}

Vector3 NewSkillJoyStickController::GetPosByScreenPos(const RectTransform& rect, Vector2 screenPoint) const {
    return {CanvasPointUnder(*this, rect, screenPoint), kInterfacePlaneZ};
}

void CancelSkillController::Describe(TypeBuilder<CancelSkillController>& type) {
    type.Field("enterCount", &CancelSkillController::enterCount, Scripted)
        .Method("OnPointerEnter", &CancelSkillController::OnPointerEnter, Scripted)
        .Method("OnPointerExit", &CancelSkillController::OnPointerExit, Scripted);
}

void CancelSkillController::OnPointerEnter(PointerEventData&) {
    // The scripts run before the count changes: on the first entry they would still read
    // `enterCount` as 0. The exit keeps the same order.
    m_OnEnter();
    ++enterCount;
}

void CancelSkillController::OnPointerExit(PointerEventData&) {
    m_OnExit();
    --enterCount;
}

void CDShowController::Describe(TypeBuilder<CDShowController>& type) {
    type.Field("_cdTime", &CDShowController::_cdTime, Stored | Scripted)
        .Field("_cdTotalTime", &CDShowController::_cdTotalTime, Stored | Scripted)
        .Field("_cdImage", &CDShowController::_cdImage, Stored | Scripted)
        .Field("needHide", &CDShowController::needHide, Stored | Scripted)
        .Method("SetCD", &CDShowController::SetCD, Scripted)
        .Method("RefreshCD", &CDShowController::RefreshCD, Scripted);
}

// Sets the times and the fill, but does not show `needHide`. The image is looked up only while
// none is set.
void CDShowController::SetCD(float cdTime, float cdTotalTime) {
    _cdTime = cdTime;
    _cdTotalTime = cdTotalTime;
    if (!_cdImage) _cdImage = Owner().GetComponent<Image>();
    ShowFill();
}

void CDShowController::RefreshCD() {
    _cdTime = 0;
    ShowFill();
}

void CDShowController::Update() {
    if (_cdTime > 0) {
        // Dividing by the time scale speeds the countdown up in slow motion: at a scale of 0.5, a
        // frame of 0.02 s takes off 0.04. A scale of zero takes the other branch, which also
        // avoids the division.
        _cdTime = Time::Scale() > 0 ? _cdTime - Time::UnscaledDelta() / Time::Scale() : 0;
        ShowFill();
    } else if (needHide && needHide->ActiveSelf()) {
        // Reached from the frame after the time has run out, and in every idle frame, so an object
        // shown without a running cooldown is hidden again.
        needHide->SetActive(false);
    }
}

void CDShowController::ShowFill() {
    // With 3 of 12 seconds left the fill is 0.25. A total of zero gives an empty fill instead of a
    // division by zero.
    if (_cdImage) _cdImage->SetFillAmount(_cdTotalTime != 0 ? _cdTime / _cdTotalTime : 0);
}

}  // namespace noxa
