/*
 * Passes movement input on to the scripts, from joystick events, from a pad without a base and
 * from the mount button. `JoyStickController` only forwards, by module and method name.
 * `NewJoyStickController` works out a heading on each drag and repeats it in each frame until the
 * drag ends. `RiderButton` sorts taps from drags: a tap goes to its `JoyStickController`, a drag
 * to its joystick.
 */
#include "world/controls/move_controls.h"

#include "engine/core/service.h"
#include "engine/gui/rect_mapping.h"
#include "framework/util/util.h"
#include "engine/gui/graphics/image.h"
#include "framework/lua/cached_lua_function.h"
#include "world/controls/canvas_point.h"
#include "world/controls/virtual_joystick.h"

namespace noxa {
namespace {

// Both functions are reached through `Service`, not held by each pad.
struct PadScripts {
    CachedLuaFunction move{"JoyStickPanel.OnMove"};
    CachedLuaFunction moveEnd{"JoyStickPanel.OnMoveEnd"};
};

}  // namespace

void JoyStickController::Describe(TypeBuilder<JoyStickController>& type) {
    type.Method("OnMoveStart", &JoyStickController::OnMoveStart, ByName)
        .Method("OnMove", &JoyStickController::OnMove, ByName)
        .Method("OnMoveEnd", &JoyStickController::OnMoveEnd, ByName)
        .Method("OnRider", &JoyStickController::OnRider, ByName)
        .Method("OnButtonDown", &JoyStickController::OnButtonDown, ByName)
        .Method("OnButtonPressed", &JoyStickController::OnButtonPressed, ByName)
        .Method("OnButtonUp", &JoyStickController::OnButtonUp, ByName);
}

void JoyStickController::OnMoveStart() { Util::CallMethod("JoyStickPanel", "OnMoveStart"); }
void JoyStickController::OnMove(Vector2 position) { Util::CallMethod("JoyStickPanel", "OnMove", position); }
void JoyStickController::OnMoveEnd() { Util::CallMethod("JoyStickPanel", "OnMoveEnd"); }
void JoyStickController::OnRider() { Util::CallMethod("JoyStickPanel", "OnClick_Ride"); }
// For the three button events the object's name is the method that gets called, so renaming the
// object in the content changes which script function answers.
void JoyStickController::OnButtonDown() { Util::CallMethod("SkillButtonPanel.OnButtonDown", Name()); }
void JoyStickController::OnButtonPressed() { Util::CallMethod("SkillButtonPanel.OnButtonPressed", Name()); }
void JoyStickController::OnButtonUp() { Util::CallMethod("SkillButtonPanel.OnButtonUp", Name()); }

void NewJoyStickController::Describe(TypeBuilder<NewJoyStickController>& type) {
    type.Field("dirObject", &NewJoyStickController::dirObject, Stored);
}

void NewJoyStickController::OnDrag(PointerEventData& event) {
    // The exchange stores the new point while it yields the old one, so each step runs from the
    // last event to this one. Only the direction of the step counts, not its length.
    const Vector2 step = Normalized(event.position - std::exchange(m_LastPoint, event.position));
    // Adding two unit vectors halves the angle between them, which smooths the turn. From a last
    // direction of (1, 0), a step straight up gives (1, 1), so 45 degrees; a second step up gives
    // 67.5.
    const Vector2 direction = m_LastDirection + step;
    m_LastDirection = Normalized(direction);
    m_Heading = std::atan2(direction.y, direction.x) * kRadToDeg;

    if (!m_ArrowShown) ShowArrow(true);
    PlaceArrow(event);
    Service<PadScripts>().move(m_Heading);
}

void NewJoyStickController::OnEndDrag(PointerEventData&) {
    ShowArrow(false);
    Service<PadScripts>().moveEnd();
}

void NewJoyStickController::Update() {
    // A finger that rests sends no drags, so the last heading is repeated here. `m_ArrowShown`
    // serves as the flag for a drag under way, and is set even if there is no arrow object.
    if (m_ArrowShown) Service<PadScripts>().move(m_Heading);
}

void NewJoyStickController::ShowArrow(bool shown) {
    m_ArrowShown = shown;
    if (dirObject) dirObject->SetActive(shown);
}

void NewJoyStickController::PlaceArrow(const PointerEventData& event) const {
    RectTransform* arrow = dirObject ? ComponentExtensions::rectTransform(dirObject->GetTransform()) : nullptr;
    if (!arrow) return;
    // If the screen point has no place in the arrow's plane, the arrow stays where it is but still
    // turns to the heading.
    if (const auto point = RectMapping::ScreenPointToWorld(*arrow, event.position, event.PressEventCamera())) {
        arrow->SetPosition(*point);
    }
    arrow->SetLocalEulerAngles({0, 0, m_Heading});
}

void RiderButton::Describe(TypeBuilder<RiderButton>& type) {
    type.Field("moveStick", &RiderButton::moveStick, Stored | Scripted)
        .Field("joyStick", &RiderButton::joyStick, Stored | Scripted)
        .Field("btnIcon", &RiderButton::btnIcon, Stored | Scripted)
        .Method("StartRider", &RiderButton::StartRider, Scripted)
        .Method("OnPointerClick", &RiderButton::OnPointerClick, Scripted)
        .Method("OnPointerDown", &RiderButton::OnPointerDown, Scripted)
        .Method("OnDrag", &RiderButton::OnDrag, Scripted)
        .Method("OnPointerUp", &RiderButton::OnPointerUp, Scripted)
        .Method("OnEndDrag", &RiderButton::OnEndDrag, Scripted);
}

void RiderButton::StartRider() {
    if (joyStick) joyStick->OnRider();
}

void RiderButton::OnPointerClick(PointerEventData&) {
    // A press sets `m_CanClick` and the first drag event clears it, so a click that comes after
    // any dragging does not mount.
    if (m_CanClick) StartRider();
}

void RiderButton::OnDrag(PointerEventData& event) {
    if (moveStick) moveStick->OnDrag(event);
    m_CanClick = false;
    if (btnIcon) btnIcon->Owner().SetActive(false);
}

// The joystick gets the release after a plain tap too, although it was never told of a press. The
// icon comes back here, whether or not a drag had hidden it.
void RiderButton::OnPointerUp(PointerEventData& event) {
    if (moveStick) moveStick->OnPointerUp(event);
    if (btnIcon) btnIcon->Owner().SetActive(true);
}

}  // namespace noxa
