#pragma once

#include "framework/facade/view.h"

namespace noxa {

class AudioClip;
class AudioSource;

/// Plays the background music and one-shot effects, from the package's built-in resources.
class MusicManager final : public View {
public:
    static void Describe(TypeBuilder<MusicManager>& type);

    /// Null if there is none. What is found is kept for good.
    Ref<AudioClip> LoadAudioClip(const std::string& path);
    /// Loops a piece, unless the name contains that of the one that is playing. Without `canPlay` it stops the music.
    void PlayBacksound(const std::string& name, bool canPlay);
    /// The player's two switches, which are on until they are first set.
    bool CanPlayBackSound() const;
    bool CanPlaySoundEffect() const;
    /// Does nothing while effects are switched off.
    void Play(Ref<AudioClip> clip, Vector3 position) const;

private:
    void OnCreate() override;

    Ref<AudioSource> audio;
    TextMap<Ref<AudioClip>> sounds;
};

}  // namespace noxa
