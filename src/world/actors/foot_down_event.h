#pragma once

#include <string_view>
#include <vector>

#include "engine/scene/scene_object.h"

namespace noxa {

class AudioClip;
class AudioSource;
class ParticleSystem;

/// Plays an actor's footsteps and flight sounds from its clips' events, at the volume that
/// "SoundManager.GetFinalSoundVolume" gives.
class FootDownEvent final : public Component {
public:
    static void Describe(TypeBuilder<FootDownEvent>& type);

    /// Finds the audio source and the foot nodes, and hides the water effects. It runs on creation.
    void Awake();
    /// 1 is the left foot and 2 the right. Only the object named "body" has feet, so that an actor of several parts
    /// steps once.
    void OnFootDown(int foot);
    /// Plays the flight sound of that name, if there is one.
    void OnAnimationEvent(std::string_view name);

    bool InWater() const { return isInWater; }
    /// Also shows or hides the water effects.
    void SetInWater(bool inWater);

    Ref<AudioSource> source;
    Ref<AudioClip> normalSound, normalSound_right, waterSound;
    std::vector<Ref<ParticleSystem>> waterEffets;
    Ref<AudioClip> fly_end, fly_1, fly_2, fly_start_1, fly_start_2, fly_start_3;
    Ref<Transform> footNode_L, footNode_R;
    bool showFootEffect = false;  ///< Each step is reported to the scripts.
    bool isInWater = false;

private:
    void OnCreate() override { Awake(); }
    void ShowWaterEffects(bool shown) const;
    void SoundStep(int foot);
    void Play(Ref<AudioClip> clip);
};

}  // namespace noxa
