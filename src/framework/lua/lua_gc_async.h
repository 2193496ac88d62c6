#pragma once

#include "engine/scene/component.h"

namespace noxa {

/// While it is enabled, a worker thread runs one step of Lua's collector behind the drawing of each camera.
class LuaGCAsync final : public Component {
private:
    void OnEnable() override;
    void OnDisable() override;
    void BeginStep();
    void FinishStep();

    bool needWait = false;
};

}  // namespace noxa
