#pragma once

#include "engine/gui/events/handlers.h"
#include "engine/scene/component.h"

namespace noxa {

/// Has the scripts' `SoundManager.PlayUISound` play a sound when its object is pressed, released, shown or hidden. An
/// id of 0 or less is silence.
class UISound final : public Component, public PointerDownHandler, public PointerUpHandler {
public:
    static void Describe(TypeBuilder<UISound>& type);

    void OnPointerDown(PointerEventData&) override { Play(pointerDownSound); }
    void OnPointerUp(PointerEventData&) override { Play(pointerUpSound); }

    int pointerDownSound = 0;
    int pointerUpSound = 0;
    int enableSound = 0;
    int disableSound = 0;
    float soundTime = 1;

private:
    void OnEnable() override { Play(enableSound); }
    void OnDisable() override { Play(disableSound); }
    void Play(int soundId) const;
};

}  // namespace noxa
