#pragma once

#include <bitset>

#include "engine/scene/scene_object.h"

namespace noxa {

struct Touch;

/// Reports each tap that began over the interface and did not move to "PromptPanel.ScreenClick".
class UITouchEffectComponent final : public Component {
public:
    static void Describe(TypeBuilder<UITouchEffectComponent>& type);

    bool _freeScreenPick = true;  ///< Whether it watches.

private:
    void Update() override;
    void Watch(const Touch& touch);
    void WatchMouse();

    // Whether the mouse's press, and each finger's, can still become a tap.
    bool _clickBegined = false;
    std::bitset<24> touchUnvalid;
    Vector3 _touchPos;  // Of the last tap of a finger.
};

}  // namespace noxa
