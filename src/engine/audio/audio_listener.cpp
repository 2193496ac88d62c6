/*
 * Keeps the enabled listeners in a shared list, in the order in which they were enabled, and
 * passes the scripts' volume and pause on to the mixer.
 */
#include "engine/audio/audio_listener.h"

#include "engine/audio/mixer.h"
#include "engine/scene/scene_object.h"

namespace noxa {
namespace {

struct EnabledListeners : std::vector<AudioListener*> {};

}  // namespace

void AudioListener::Describe(TypeBuilder<AudioListener>& type) {
    type.StaticProperty(
            "volume", [] { return Mixer::Get().Volume(); }, [](float volume) { Mixer::Get().SetVolume(volume); },
            Scripted)
        .StaticProperty(
            "pause", [] { return Mixer::Get().Paused(); }, [](bool paused) { Mixer::Get().SetPaused(paused); },
            Scripted);
}

AudioListener* AudioListener::Current() {
    const auto& listeners = Service<EnabledListeners>();
    // With A enabled and then B, B is current; when B is disabled, A takes over again.
    return listeners.empty() ? nullptr : listeners.back();
}

void AudioListener::OnEnable() {
    Service<EnabledListeners>().push_back(this);
}

void AudioListener::OnDisable() {
    std::erase(Service<EnabledListeners>(), this);
}

}  // namespace noxa
