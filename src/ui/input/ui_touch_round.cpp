/*
 * Turns a model by the sideways part of a drag, or by unscaled time while no press is held. A
 * press clears the moved flag, a drag sets it, and the click that follows reads it to decide
 * whether the script function is called.
 */
#include "ui/input/ui_touch_round.h"

#include "engine/core/time.h"
#include "engine/gui/events/handler_methods.h"

namespace noxa {

void UITouchRound::Describe(TypeBuilder<UITouchRound>& type) {
    using Self = UITouchRound;
    type.Field("Interactable", &Self::Interactable, Stored | Scripted)
        .Field("Sensitivity", &Self::Sensitivity, Stored | Scripted)
        .Field("roundTrans", &Self::roundTrans, Stored | Scripted)
        .Field("bAutoRounding", &Self::bAutoRounding, Stored | Scripted)
        .Field("AngularSpeed", &Self::AngularSpeed, Stored | Scripted)
        .Field("isSpaceWorld", &Self::isSpaceWorld, Stored | Scripted)
        .Method("SetOnClickCallBack", &Self::SetOnClickCallBack, Scripted)
        .Defaults(Value())
        .Method("Press", &Self::Press, Scripted);
    DescribePointerHandlers(type);
}

void UITouchRound::SetOnClickCallBack(Function function, Value param) {
    onClick = std::move(function);
    m_param = std::move(param);
}

void UITouchRound::Press() {
    // The flag lasts until the next press, so a script that calls this after a drag gets no
    // callback either.
    if (Interactable && !IsPointerMoved) onClick(*this, m_param);
}

void UITouchRound::OnPointerDown(PointerEventData&) {
    if (!Interactable) return;
    IsPointerDown = true;
    IsPointerMoved = false;
}

void UITouchRound::OnDrag(PointerEventData& event) {
    if (!Interactable) return;
    IsPointerMoved = true;
    // At a sensitivity of 0.5, a drag 10 pixels to the right turns the model by -5 degrees.
    if (roundTrans) roundTrans->Rotate(kUp * (-Sensitivity * event.delta.x), isSpaceWorld ? Space::World : Space::Self);
}

void UITouchRound::Update() {
    // Interactable is not asked here, so a turntable that ignores the pointer still turns by
    // itself.
    if (roundTrans && bAutoRounding && !IsPointerDown && AngularSpeed != 0) {
        roundTrans->Rotate(kUp * (Time::UnscaledDelta() * AngularSpeed));
    }
}

}  // namespace noxa
