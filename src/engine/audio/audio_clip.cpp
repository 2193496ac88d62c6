/*
 * Lets scripts read a clip's length, channels and frequency, and clones clips so that the copies
 * share one constant Sound.
 */
#include "engine/audio/audio_clip.h"

#include "engine/reflect/type_builder.h"

namespace noxa {

void AudioClip::Describe(TypeBuilder<AudioClip>& type) {
    type.Property("length", &AudioClip::Length, Scripted)
        .Property(
            "channels", [](const AudioClip& clip) { return clip.m_Sound->channels; }, Scripted)
        .Property(
            "frequency", [](const AudioClip& clip) { return clip.m_Sound->frequency; }, Scripted);
}

Asset& AudioClip::Clone() const {
    // The cast is unchecked, so Asset::Clone has to give an AudioClip here.
    auto& copy = static_cast<AudioClip&>(Asset::Clone());
    copy.m_Sound = m_Sound;
    return copy;
}

}  // namespace noxa
