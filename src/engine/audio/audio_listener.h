#pragma once

#include "engine/scene/component.h"

namespace noxa {

/// The ears, usually on the main camera. The one enabled last counts; with none, sounds have no place and are heard
/// as they are. Scripts reach the mixer's volume and pause through it.
class AudioListener final : public Component {
public:
    static void Describe(TypeBuilder<AudioListener>& type);

    static AudioListener* Current();

private:
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace noxa
