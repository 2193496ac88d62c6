/*
 * Turns pointer events into typed touch callbacks for scripts, for a full component and a smaller
 * one. OnPointerDown opens a press by keeping its event and time, Update turns it into a hold, and
 * the other handlers report through TouchCallbacks. The end of a press only sets
 * needClearInputStatus, and LateUpdate does the clearing, so handlers later in the same frame
 * still see the press.
 */
#include "ui/input/ui_touch_component.h"

#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/gui/events/handler_methods.h"

namespace noxa {

namespace {

using enum EnTouchEventType;

// Compared with real time, which does not follow the game's time scale.
constexpr float kHoldSeconds = 1;

// Kind is a template argument so that the lambdas can use it without capturing anything. A
// function set this way comes without a param, unlike one set by SetTouchEventCallBack.
template <EnTouchEventType Kind, class T>
void DescribeFunction(TypeBuilder<T>& type, std::string_view name) {
    type.Property(
        name, [](T& self) { return self.callbacks.FunctionOf(Kind); },
        [](T& self, Function function) { self.callbacks.FunctionOf(Kind) = std::move(function); }, Scripted);
}

template <class T>
void DescribeTap(TypeBuilder<T>& type) {
    DescribePointerHandlers(type);
    DescribeFunction<Down>(type, "on_TouchDown");
    DescribeFunction<Click>(type, "on_Click");
    DescribeFunction<Up>(type, "on_TouchUp");
}

}  // namespace

void Describe(TypeBuilder<EnTouchEventType>& type) {
    type.Constant("Down", Down)
        .Constant("Click", Click)
        .Constant("HoldStart", HoldStart)
        .Constant("Hold", Hold)
        .Constant("HoldEnd", HoldEnd)
        .Constant("DragStart", DragStart)
        .Constant("Drag", Drag)
        .Constant("DragEnd", DragEnd)
        .Constant("Drop", Drop)
        .Constant("Up", Up);
}

void TouchCallbacks::Set(EnTouchEventType type, Function function, Value param) {
    // Call indexes the array without a test, so a type outside the range must be dropped here.
    // This relies on Down being the first enumerator and Up the last.
    if (type >= Down && type <= Up) m_Entries[static_cast<size_t>(type)] = {std::move(function), std::move(param)};
}

void TouchCallbacks::Call(EnTouchEventType type, Component& sender, PointerEventData& event) const {
    const Entry& entry = m_Entries[static_cast<size_t>(type)];
    // Logged here, so that a script's error does not leave a press half released.
    if (entry.function) RunLogged([&] { entry.function(sender, event, entry.param); });
}

void UITouchComponent::Describe(TypeBuilder<UITouchComponent>& type) {
    type.Method("SetTouchEventCallBack", &UITouchComponent::SetTouchEventCallBack, Scripted)
        .Defaults(Value())
        .Method("ClearInputState", &UITouchComponent::ClearInputState, Scripted)
        .Method("ExecuteInputStatus", &UITouchComponent::ExecuteInputStatus, Scripted);
    DescribeTap(type);
    DescribeFunction<HoldStart>(type, "on_HoldStart");
    DescribeFunction<Hold>(type, "on_Hold");
    DescribeFunction<HoldEnd>(type, "on_HoldEnd");
    DescribeFunction<DragStart>(type, "on_DragStart");
    DescribeFunction<Drag>(type, "on_Drag");
    DescribeFunction<DragEnd>(type, "on_DragEnd");
    DescribeFunction<Drop>(type, "on_Drop");
}

void UITouchComponent::SetTouchEventCallBack(EnTouchEventType type, Function function, Value param) {
    callbacks.Set(type, std::move(function), std::move(param));
}

// Returns whether a press was being tracked. The state itself stays until LateUpdate; a script
// that needs it gone at once calls ExecuteInputStatus.
bool UITouchComponent::ClearInputState() {
    needClearInputStatus = true;
    return holdPointerEventData != nullptr;
}

void UITouchComponent::ExecuteInputStatus() {
    holdPointerEventData.reset();
    isCanClick = isHold = needClearInputStatus = false;
    downTimeStamp = 0;
}

void UITouchComponent::OnPointerDown(PointerEventData& event) {
    // Also cancels a clear still pending from the previous press, which would otherwise wipe out
    // this new press in LateUpdate.
    ExecuteInputStatus();
    // Shares ownership of the event, because Update and OnPointerUp use it after this call has
    // returned.
    holdPointerEventData = event.shared_from_this();
    downTimeStamp = Time::RealTime();
    isCanClick = true;
    callbacks.Call(Down, *this, event);
}

void UITouchComponent::OnPointerClick(PointerEventData& event) {
    needClearInputStatus = true;
    // False after a drag or once the hold has begun, so such a press does not also count as a
    // click.
    if (isCanClick) callbacks.Call(Click, *this, event);
}

void UITouchComponent::OnPointerUp(PointerEventData& event) {
    // The local copy keeps the event alive if the script calls ExecuteInputStatus, which resets
    // the member.
    if (const auto press = holdPointerEventData; press && isHold) callbacks.Call(HoldEnd, *this, *press);
    callbacks.Call(Up, *this, event);
    needClearInputStatus = true;
}

void UITouchComponent::ReportDrag(EnTouchEventType type, PointerEventData& event) {
    // Rules out the click but not the hold, as Update does not look at isCanClick.
    isCanClick = false;
    callbacks.Call(type, *this, event);
}

void UITouchComponent::Update() {
    const auto press = holdPointerEventData;
    if (!press || isHold || needClearInputStatus) return;
    // For a press at 5 s, an Update at 5.4 s calls Hold, and the first one at 6 s or later calls
    // HoldStart. After that isHold ends the reports until the release.
    isHold = Time::RealTime() - downTimeStamp >= kHoldSeconds;
    if (isHold) isCanClick = false;
    callbacks.Call(isHold ? HoldStart : Hold, *this, *press);
}

void UITouchComponent::LateUpdate() {
    if (needClearInputStatus) ExecuteInputStatus();
}

void UIMiniTouchComponent::Describe(TypeBuilder<UIMiniTouchComponent>& type) {
    type.Method("AddTouchMiniEventCallBack", &UIMiniTouchComponent::AddTouchMiniEventCallBack, Scripted)
        .Defaults(Value());
    DescribeTap(type);
}

void UIMiniTouchComponent::AddTouchMiniEventCallBack(EnTouchEventType type, Function function, Value param) {
    // Other kinds are ignored without notice, since this component offers just these three.
    if (type == Down || type == Click || type == Up) callbacks.Set(type, std::move(function), std::move(param));
}

}  // namespace noxa
