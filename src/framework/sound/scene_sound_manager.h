#pragma once

#include "engine/scene/component.h"

namespace noxa {

class AudioSource;

/// Plays its object's audio source again each time that has been silent for a while.
class SceneSoundManager final : public Component {
public:
    static void Describe(TypeBuilder<SceneSoundManager>& type);

    void SetLoopInterval(float time) { intervalTime = time; }

    /// Seconds of silence.
    float intervalTime = 0;

private:
    void Start() override;
    void Update() override;

    Ref<AudioSource> ads;
    float timeRecord = 0;
};

}  // namespace noxa
