/*
 * Polls raw input each frame, touches on a mobile device and mouse button 0 elsewhere, and hands a
 * finished tap's position to a script method. A flag set at the start of a press marks it as a
 * possible tap, movement clears it, and the release reads it.
 */
#include "ui/input/ui_touch_effect_component.h"

#include "engine/gui/events/event_system.h"
#include "engine/input/input.h"
#include "engine/os/environment.h"
#include "framework/util/util.h"

namespace noxa {

namespace {

bool IsOverInterface(int pointerId) {
    const EventSystem* events = EventSystem::Current();
    // Without an event system a press counts as over the interface, so taps are still reported.
    return !events || events->IsPointerOverObject(pointerId);
}

void ReportTap(Vector2 position) {
    Util::CallMethodCacheFunc("PromptPanel.ScreenClick", Vector3(position, 0));
}

}  // namespace

void UITouchEffectComponent::Describe(TypeBuilder<UITouchEffectComponent>& type) {
    type.Field("_freeScreenPick", &UITouchEffectComponent::_freeScreenPick, Stored);
}

void UITouchEffectComponent::Update() {
    if (!_freeScreenPick) return;
    if (!Environment::Get().IsMobile()) return WatchMouse();
    for (const Touch& touch : Input::Touches()) Watch(touch);
}

void UITouchEffectComponent::Watch(const Touch& touch) {
    const size_t finger = touch.fingerId;
    // A negative finger id becomes a huge size_t and is skipped too. A stationary finger must
    // leave here, because the assignment at the end would clear its flag.
    if (finger >= touchUnvalid.size() || touch.phase == TouchPhase::Stationary) return;
    if (touch.phase == TouchPhase::Ended && touchUnvalid[finger]) {
        _touchPos = Vector3(touch.position, 0);
        ReportTap(touch.position);
    }
    touchUnvalid[finger] = touch.phase == TouchPhase::Began && IsOverInterface(touch.fingerId);
}

void UITouchEffectComponent::WatchMouse() {
    constexpr float kStill = 0.01f;
    if (Input::GetMouseButtonDown(0)) {
        _clickBegined = IsOverInterface(PointerEventData::kMouseId);
    } else if (Input::GetMouseButtonUp(0)) {
        if (std::exchange(_clickBegined, false)) ReportTap(Input::MousePosition());
    } else if (std::abs(Input::GetAxis("Mouse X")) > kStill || std::abs(Input::GetAxis("Mouse Y")) > kStill) {
        _clickBegined = false;
    }
}

}  // namespace noxa
