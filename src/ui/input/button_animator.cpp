/*
 * Eases an object's scale towards a target that pointer events set and Update follows; Start must
 * have found the control before a press counts.
 */
#include "ui/input/button_animator.h"

#include "engine/core/time.h"
#include "engine/gui/controls/selectable.h"

namespace noxa {

namespace {

constexpr float kCloseEnough = 0.01f;
constexpr float kSpeed = 20;

}  // namespace

void ButtonAnimator::Describe(TypeBuilder<ButtonAnimator>& type) {
    type.Field("_pressScale", &ButtonAnimator::_pressScale, Stored);
}

void ButtonAnimator::OnPointerDown(PointerEventData&) {
    // A control that is missing or not interactable ignores the press.
    if (_controller && _controller->Interactable()) _targetScale = _pressScale;
}

void ButtonAnimator::Start() {
    _rawScale = GetTransform().LocalScale().x;
    _controller = Owner().GetComponent<Selectable>();
}

void ButtonAnimator::Update() {
    if (std::abs(_curScale - _targetScale) <= kCloseEnough) return;
    // A frame of 0.02 s covers 0.4 of the remaining way, from 1 to 1.04 for a target of 1.1.
    _curScale = Lerp(_curScale, _targetScale, Time::Delta() * kSpeed);
    // Lands exactly on the target, after which Update returns early.
    if (std::abs(_curScale - _targetScale) <= kCloseEnough) _curScale = _targetScale;
    GetTransform().SetLocalScale(Vector3(_curScale));
}

}  // namespace noxa
