#pragma once

#include "engine/gui/events/handlers.h"

namespace noxa {

class Selectable;

/// Scales its object to `_pressScale`, whatever its own scale is, while the control on it is pressed.
class ButtonAnimator final : public Component, public PointerDownHandler, public PointerUpHandler {
public:
    static void Describe(TypeBuilder<ButtonAnimator>& type);

    void OnPointerDown(PointerEventData& event) override;
    void OnPointerUp(PointerEventData&) override { _targetScale = _rawScale; }

    float _pressScale = 1.1f;

private:
    void Start() override;
    void Update() override;

    float _rawScale = 1;
    float _curScale = 1;
    float _targetScale = 1;
    Ref<Selectable> _controller;
};

}  // namespace noxa
