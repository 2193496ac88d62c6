#pragma once

#include "engine/audio/audio_clip.h"
#include "engine/audio/mixer.h"
#include "engine/math/vector.h"
#include "engine/scene/component.h"

namespace noxa {

/// Plays a clip, and any number of one-shots over it, from its object's place. Disabling it stops them all.
class AudioSource final : public Component {
public:
    static void Describe(TypeBuilder<AudioSource>& type);

    /// Plays a clip once at a world position, on a hidden object that goes when the sound has ended.
    static void PlayClipAtPoint(Ref<AudioClip> clip, Vector3 position, float volume = 1);

    Ref<AudioClip> Clip() const { return m_Clip; }
    /// Another clip stops the one that plays.
    void SetClip(Ref<AudioClip> clip);

    /// Starts the clip from its beginning, or goes on after a pause. Without a clip, or disabled, it does nothing.
    void Play();
    void PlayOneShot(Ref<AudioClip> clip, float volumeScale = 1);
    void Pause();
    void UnPause();
    /// Ends the clip and the one-shots.
    void Stop();
    /// Whether the clip or a one-shot is being heard, however faintly.
    bool IsPlaying() const;

    /// Seconds into the clip.
    float PlaybackTime() const;
    void SetPlaybackTime(float seconds);

    float volume = 1;
    float pitch = 1;
    bool loop = false;
    bool mute = false;
    bool playOnEnable = true;

    /// 0 is heard the same everywhere, as music is; 1 is panned, and fades with the distance from the listener.
    float spatialBlend = 0;
    /// Full volume up to the first distance, then falling with its inverse, down to silence at the second.
    float minDistance = 1;
    float maxDistance = 500;

private:
    struct OneShot {
        Mixer::VoiceId voice;
        float volume;
    };

    void OnEnable() override;
    void OnDisable() override;
    void Refresh();
    Vector2 SpatialGain() const;
    Mixer::Controls ControlsFor(float volumeScale, bool looping) const;

    Ref<AudioClip> m_Clip;
    Mixer::VoiceId m_Voice = Mixer::VoiceId::None;
    std::vector<OneShot> m_OneShots;
    float m_StartTime = 0;  // A seek that came before Play.
    bool m_Paused = false;
    bool m_DestroyWhenSilent = false;
};

}  // namespace noxa
