/*
 * Turns a finger's position into a knob offset from a centre, and that offset over `radius` into
 * the output that listeners and callers read. Presses and drags go through `UpdateKnob`, which
 * limits the offset, places the knob and exposes the output; a release sends the knob, and a
 * movable frame, back to rest. Offsets are measured from `joystickCenter`, so the steps that move
 * the frame also renew it. `Intialize` enters a named stick in a shared map, and has to run before
 * the static functions can find that stick.
 */
#include "world/controls/virtual_joystick.h"

#include "engine/anim/animator.h"
#include "engine/core/ordered_map.h"
#include "engine/core/service.h"
#include "engine/core/time.h"
#include "engine/core/waits.h"
#include "engine/gfx/device/screen.h"
#include "engine/gui/graphics/image.h"
#include "world/controls/canvas_point.h"

namespace noxa {
namespace {

constexpr float kSecondsBetweenReports = 0.2f;

// Sticks by `joystickName`, filled by `Intialize` and read by `FindNamed`.
struct NamedJoysticks : TextMap<Ref<VirtualJoystick>> {};

// An entry whose reference is empty counts as missing. Callers must expect null; the static
// getters then answer with zero or false.
VirtualJoystick* FindNamed(const std::string& name) {
    const NamedJoysticks& all = Service<NamedJoysticks>();
    if (const auto found = all.find(name); found != all.end() && found->second) return found->second.Get();
    Log::Warning("No Virtual Joystick has been registered with the name: {0}.", name);
    return nullptr;
}

// Reduces an axis to -1, 0 or 1. The edge belongs to the dead zone: with 0.2, a value of 0.2 gives
// 0 and 0.3 gives 1.
float Digital(float value, float deadZone) {
    return value < -deadZone ? -1 : value > deadZone ? 1 : 0;
}

void Tint(const Ref<Image>& image, Color color) {
    if (image) image->SetColor(color);
}

}  // namespace

void Describe(TypeBuilder<VirtualJoystick::Axis>& type) {
    using enum VirtualJoystick::Axis;
    type.Name("JoystickAxis").Constant("Both", Both).Constant("X", X).Constant("Y", Y);
}

void Describe(TypeBuilder<VirtualJoystick::Boundary>& type) {
    using enum VirtualJoystick::Boundary;
    type.Constant("Circular", Circular).Constant("Square", Square);
}

void Describe(TypeBuilder<VirtualJoystick::DeadZoneOption>& type) {
    using enum VirtualJoystick::DeadZoneOption;
    type.Constant("DoNotUse", DoNotUse).Constant("OneValue", OneValue).Constant("TwoValues", TwoValues);
}

void Describe(TypeBuilder<VirtualJoystick::JoystickType>& type) {
    using enum VirtualJoystick::JoystickType;
    type.Constant("Static", Static).Constant("Dynamic", Dynamic);
}

void VirtualJoystick::Describe(TypeBuilder<VirtualJoystick>& type) {
    using Self = VirtualJoystick;
    type.Field("joystick", &Self::joystick, Stored)
        .Field("joystickSizeFolder", &Self::joystickSizeFolder, Stored)
        .Field("joystickBase", &Self::joystickBase, Stored)
        .Field("defaultPos", &Self::defaultPos, Stored)
        .Field("_defaultTouchPos", &Self::_defaultTouchPos, Stored)
        .Field("joystickCenter", &Self::joystickCenter, Stored)
        .Field("highlightBase", &Self::highlightBase, Stored)
        .Field("highlightJoystick", &Self::highlightJoystick, Stored)
        .Field("tensionAccentUp", &Self::tensionAccentUp, Stored)
        .Field("tensionAccentDown", &Self::tensionAccentDown, Stored)
        .Field("tensionAccentLeft", &Self::tensionAccentLeft, Stored)
        .Field("tensionAccentRight", &Self::tensionAccentRight, Stored)
        .Field("radius", &Self::radius, Stored | Scripted)
        .Field("dynamicPositioning", &Self::dynamicPositioning, Stored)
        .Field("touchPad", &Self::touchPad, Stored)
        .Field("draggable", &Self::draggable, Stored)
        .Field("throwable", &Self::throwable, Stored)
        .Field("throwDuration", &Self::throwDuration, Stored)
        .Field("showHighlight", &Self::showHighlight, Stored)
        .Field("highlightColor", &Self::highlightColor, Stored)
        .Field("showTension", &Self::showTension, Stored)
        .Field("tensionColorNone", &Self::tensionColorNone, Stored)
        .Field("tensionColorFull", &Self::tensionColorFull, Stored)
        .Field("axis", &Self::axis, Stored)
        .Field("boundary", &Self::boundary, Stored)
        .Field("deadZoneOption", &Self::deadZoneOption, Stored)
        .Field("xDeadZone", &Self::xDeadZone, Stored)
        .Field("yDeadZone", &Self::yDeadZone, Stored)
        .Field("customSpacing_X", &Self::customSpacing_X, Stored | Scripted)
        .Field("customSpacing_Y", &Self::customSpacing_Y, Stored | Scripted)
        .Field("joystickAnimator", &Self::joystickAnimator, Stored)
        .Field("useAnimation", &Self::useAnimation, Stored)
        .Field("animationID", &Self::animationID, Stored)
        .Field("joystickName", &Self::joystickName, Stored)
        .Field("exposeValues", &Self::exposeValues, Stored)
        .Field("horizontalValue", &Self::horizontalValue, Stored)
        .Field("verticalValue", &Self::verticalValue, Stored)
        .Field("onMoveStart", &Self::onMoveStart, Stored)
        .Field("onMove", &Self::onMove, Stored)
        .Field("onMoveEnd", &Self::onMoveEnd, Stored)
        .Field("_joystickType", &Self::_joystickType, Stored)
        .Field("_textureSize", &Self::_textureSize, Stored)
        .Field("scalingAxis", &Self::scalingAxis, Stored)
        .Field("anchor", &Self::anchor, Stored)
        .Field("joystickTouchSize", &Self::joystickTouchSize, Stored)
        .Field("joystickSize", &Self::joystickSize, Stored)
        .Field("radiusModifier", &Self::radiusModifier, Stored)
        .Field("customTouchSize_X", &Self::customTouchSize_X, Stored)
        .Field("customTouchSize_Y", &Self::customTouchSize_Y, Stored)
        .Field("useFade", &Self::useFade, Stored)
        .Field("fadeUntouched", &Self::fadeUntouched, Stored)
        .Field("fadeTouched", &Self::fadeTouched, Stored)
        .Field("fadeInDuration", &Self::fadeInDuration, Stored)
        .Field("fadeOutDuration", &Self::fadeOutDuration, Stored)
        .Field("tapCountOption", &Self::tapCountOption, Stored)
        .Field("tapCountDuration", &Self::tapCountDuration, Stored)
        .Field("targetTapCount", &Self::targetTapCount, Stored)
        .Field("tapCountEvent", &Self::tapCountEvent, Stored)
        .Method("Intialize", &Self::Intialize, ByName);
}

Vector2 VirtualJoystick::GetPosition(const std::string& name) {
    const VirtualJoystick* stick = FindNamed(name);
    return stick ? stick->JoystickPosition() : Vector2();
}

float VirtualJoystick::GetDistance(const std::string& name) {
    const VirtualJoystick* stick = FindNamed(name);
    return stick ? stick->JoystickDistance() : 0;
}

bool VirtualJoystick::GetJoystickState(const std::string& name) {
    const VirtualJoystick* stick = FindNamed(name);
    return stick && stick->JoystickState();
}

void VirtualJoystick::ResetJoystick(const std::string& name) {
    if (VirtualJoystick* stick = FindNamed(name)) stick->ResetJoystick();
}

void VirtualJoystick::UpdateHighlightColor(const std::string& name, Color color) {
    if (VirtualJoystick* stick = FindNamed(name)) stick->UpdateHighlightColor(color);
}

void VirtualJoystick::UpdateTensionColors(const std::string& name, Color none, Color full) {
    if (VirtualJoystick* stick = FindNamed(name)) stick->UpdateTensionColors(none, full);
}

void VirtualJoystick::UpdatePositioning(const std::string& name) {
    FindNamed(name);
}

void VirtualJoystick::Intialize() {
    if (!joystickName.empty()) {
        // The first stick keeps a name. A later one with the same name gets the entry only if the
        // reference in it is empty.
        if (Ref<VirtualJoystick>& holder = Service<NamedJoysticks>()[joystickName]; !holder) holder = this;
    }
    ShowFrame(false);
    UpdateHighlightColor(highlightColor);
    ShowTension({});
    // Replaces the stored value, so an id set in the content has no effect while `useAnimation` is
    // on. `SetTouched` needs the hash.
    if (useAnimation) animationID = Animator::StringToHash("Touch");
    // Sticks under the same canvas share one updater, since it is added only where none exists.
    if (auto* canvas = Owner().GetComponentInParent<Canvas>()) canvas->Owner().GetOrAddComponent<VirtualJoystickUpdater>();
}

void VirtualJoystick::OnPointerDown(PointerEventData& event) {
    Press(event.position, event.position);
    // Fired after the press is applied, so a listener that asks for the position gets the new one.
    onMoveStart.Fire();
}

void VirtualJoystick::OnDrag(PointerEventData& event) {
    // Set by a drag and not by the press, so `Update` stays silent for a finger that is held down
    // without moving.
    m_IsDrag = true;
    UpdateKnob(event.position, false);
    onMove.Fire(JoystickPosition());
}

void VirtualJoystick::OnPointerUp(PointerEventData&) {
    Release();
    onMoveEnd.Fire();
}

void VirtualJoystick::Update() {
    // While a drag lasts, a resting finger is reported again once more than 0.2 s have passed. The
    // absolute value covers a clock that starts over with a level: a last report at 50 s and a
    // time of 1 s differ by 49, so reports go on.
    if (!m_IsDrag || std::abs(m_LastReportTime - Time::SinceLevelLoad()) <= kSecondsBetweenReports) return;
    m_LastReportTime = Time::SinceLevelLoad();
    // Here only the direction is sent, unlike in `OnDrag`: a position of (0.3, 0.4) goes out as
    // (0.6, 0.8).
    onMove.Fire(Normalized(JoystickPosition()));
}

// Plays a press at the default points and a release, without firing the move events. It also ends
// a drag that is under way.
void VirtualJoystick::ResetJoystick() {
    Press(defaultPos, _defaultTouchPos);
    Release();
}

void VirtualJoystick::Press(Vector2 framePoint, Vector2 knobPoint) {
    // A spring still running from the last release would go on pulling the knob to the centre
    // under the finger.
    m_Throw.Stop();
    // The frame comes before the knob, because it sets the centre from which `UpdateKnob`
    // measures. A fixed stick keeps the centre that it has.
    if (dynamicPositioning || touchPad) MoveFrameUnder(framePoint);
    SetTouched(true);
    UpdateKnob(knobPoint, true);
}

void VirtualJoystick::Release() {
    m_IsDrag = false;
    // With a last report at zero, the next drag is reported in its first update, unless the level
    // is only 0.2 s old or less.
    m_LastReportTime = 0;
    if (dynamicPositioning || touchPad || draggable) {
        // The spacings are percentages of the screen: 15 on a width of 1920 gives 288 pixels. The
        // point is for the folder's own position, without the half-size shift of `MoveFrameUnder`.
        const Vector2 rest = Vector2(customSpacing_X, customSpacing_Y) / 100.f * Screen::Size();
        joystickSizeFolder->SetPosition(GetPosByScreenPos(*joystickSizeFolder, rest));
        // Read only after the folder has moved, as the knob returns to this point below.
        joystickCenter = joystickBase->Position();
    }
    m_Throw.Stop();
    // The spring needs an active object to run on; otherwise the knob goes to the centre at once.
    if (throwable && Owner().ActiveInHierarchy()) {
        m_Throw = StartRoutine(SpringBack(joystick->Position()));
    } else {
        PlaceKnob(joystickCenter);
    }
    SetTouched(false);
    // The exposed values drop to zero right away, while `JoystickPosition` still follows the knob
    // as it springs back.
    Expose({});
    ShowFrame(false);
}

void VirtualJoystick::MoveFrameUnder(Vector2 screenPoint) {
    const auto* canvas = Owner().GetComponentInParent<Canvas>();
    const Vector2 canvasScale = canvas ? Vector2(canvas->GetTransform().LocalScale()) : Vector2(1);
    joystickCenter = GetPosByScreenPos(*joystickSizeFolder, screenPoint);
    // Shifts the folder by half of `_textureSize`, so that the middle and not the folder's own
    // position comes under the finger. The canvas scale turns the size into world units: 200 at a
    // scale of 0.01 shifts by 1. Without a canvas the scale counts as 1.
    joystickSizeFolder->SetPosition(joystickCenter - Vector3(_textureSize * 0.5f * canvasScale, 0));
    ShowFrame(true);
}

void VirtualJoystick::UpdateKnob(Vector2 screenPoint, bool pressed) {
    Vector2 offset = AlongAllowedAxes(GetPosByScreenPos(*joystick, screenPoint) - joystickCenter);
    // For an offset of (3, 4) and a radius of 2.5, the circle gives (1.5, 2) and the square (2.5,
    // 2.5). Forbidden axes are zeroed before this, so a stick limited to X still reaches its full
    // 2.5 here.
    offset = boundary == Boundary::Square ? glm::clamp(offset, -radius, radius) : ClampLength(offset, radius);
    const Vector3 knob = joystickCenter + Vector3(offset, 0);
    // The base first, in case the knob hangs below it.
    if (pressed && joystickBase) joystickBase->SetPosition(knob);
    PlaceKnob(knob);
    // The knob must be in place first, since `DragFrame` takes its direction from it. The output
    // is exposed last, because the centre may have moved.
    if (draggable) DragFrame(screenPoint);
    Expose(JoystickPosition());
}

void VirtualJoystick::DragFrame(Vector2 screenPoint) {
    const Vector3 reach = GetPosByScreenPos(*joystickSizeFolder, screenPoint) - joystickCenter;
    // How far the finger is past the rim. With a radius of 2 and a finger 5 to the right this is
    // 3; the deflection is (1, 0), so the frame moves 3 to the right and the finger is on the rim
    // again. Inside the rim nothing moves.
    const float beyondRim = glm::length(Vector3(AlongAllowedAxes(reach), reach.z)) - radius;
    if (beyondRim < 0) return;
    joystickSizeFolder->Translate({Deflection() * beyondRim, 0}, Space::World);
    joystickCenter = joystickBase->Position();
}

Routine VirtualJoystick::SpringBack(Vector3 start) {
    for (float progress = 0; progress < 1; progress += Time::Delta() / throwDuration) {
        // The centre is read anew in each frame, so the knob ends in the right place even if the
        // centre moves meanwhile.
        PlaceKnob(Lerp(start, joystickCenter, progress));
        co_await NextFrame();
    }
    // The loop ends before it draws a progress of 1, so the last step to the exact centre is made
    // here.
    PlaceKnob(joystickCenter);
}

// With a dead zone the output is no longer gradual, but -1, 0 or 1 on each axis. `OneValue` and
// `TwoValues` are treated alike; both axes use their own field.
Vector2 VirtualJoystick::JoystickPosition() const {
    const Vector2 deflection = Deflection();
    if (deadZoneOption == DeadZoneOption::DoNotUse) return deflection;
    return {Digital(deflection.x, xDeadZone), Digital(deflection.y, yDeadZone)};
}

// Ignores the dead zones. A square boundary allows more than 1: about 1.41 in a corner.
float VirtualJoystick::JoystickDistance() const {
    return glm::distance(joystick->Position(), joystickCenter) / radius;
}

// With highlights off the new colour is not even stored.
void VirtualJoystick::UpdateHighlightColor(Color color) {
    if (!showHighlight) return;
    highlightColor = color;
    Tint(highlightBase, color);
    Tint(highlightJoystick, color);
}

// Only stores the colours; they show when the knob is next placed.
void VirtualJoystick::UpdateTensionColors(Color none, Color full) {
    if (!showTension) return;
    tensionColorNone = none;
    tensionColorFull = full;
}

Vector3 VirtualJoystick::GetPosByScreenPos(const RectTransform& rect, Vector2 screenPoint) const {
    // The canvas mapping yields only x and y, so the depth is that of the rectangle itself.
    return {CanvasPointUnder(*this, rect, screenPoint), rect.Position().z};
}

Vector2 VirtualJoystick::AlongAllowedAxes(Vector2 offset) const {
    return {axis == Axis::Y ? 0 : offset.x, axis == Axis::X ? 0 : offset.y};
}

Vector2 VirtualJoystick::Deflection() const {
    // `radius` must not be zero. The value comes from the knob's actual place, so it changes
    // whenever the knob or the centre does.
    return Vector2(joystick->Position() - joystickCenter) / radius;
}

void VirtualJoystick::PlaceKnob(Vector3 position) {
    joystick->SetPosition(position);
    if (showHighlight && highlightJoystick) highlightJoystick->GetTransform().SetPosition(position);
    // Uses the position passed in, before any dead zone, so the accents change gradually even when
    // the output does not.
    ShowTension(Vector2(position - joystickCenter) / radius);
}

void VirtualJoystick::ShowTension(Vector2 deflection) const {
    if (!showTension) return;
    // Opposite accents get opposite weights: a deflection of 0.5 to the right passes 0.5 to the
    // right accent and -0.5 to the left one.
    Tint(tensionAccentRight, Lerp(tensionColorNone, tensionColorFull, deflection.x));
    Tint(tensionAccentLeft, Lerp(tensionColorNone, tensionColorFull, -deflection.x));
    Tint(tensionAccentUp, Lerp(tensionColorNone, tensionColorFull, deflection.y));
    Tint(tensionAccentDown, Lerp(tensionColorNone, tensionColorFull, -deflection.y));
}

void VirtualJoystick::ShowFrame(bool shown) const {
    // A static stick stays visible whatever is asked for.
    if (_joystickType == JoystickType::Dynamic && joystickSizeFolder) joystickSizeFolder->Owner().SetActive(shown);
}

void VirtualJoystick::SetTouched(bool touched) {
    m_Touched = touched;
    if (useAnimation && joystickAnimator) joystickAnimator->SetBool(animationID, touched);
}

void VirtualJoystick::Expose(Vector2 output) {
    if (!exposeValues) return;
    horizontalValue = output.x;
    verticalValue = output.y;
}

}  // namespace noxa
