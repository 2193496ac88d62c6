#pragma once

#include "engine/scene/scene_object.h"

namespace noxa {

/// Keeps its object alive across scene loads.
class DontDestorySelf final : public Component {
    void OnCreate() override { Owner().KeepAcrossScenes(); }
};

}  // namespace noxa
