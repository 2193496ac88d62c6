/*
 * Adds up frame time while the source is silent and replays it once the sum exceeds
 * `intervalTime`. With an interval of 2, frames of 0.5 seconds replay it on the fifth silent
 * frame, as four only equal it.
 */
#include "framework/sound/scene_sound_manager.h"

#include "engine/audio/audio_source.h"
#include "engine/core/time.h"
#include "engine/scene/scene_object.h"

namespace noxa {

void SceneSoundManager::Describe(TypeBuilder<SceneSoundManager>& type) {
    type.Field("intervalTime", &SceneSoundManager::intervalTime, Stored | Scripted)
        .Method("SetLoopInterval", &SceneSoundManager::SetLoopInterval, Scripted);
}

void SceneSoundManager::Start() {
    ads = Owner().GetComponent<AudioSource>();
}

void SceneSoundManager::Update() {
    if (!ads || ads->IsPlaying()) return;
    timeRecord += Time::Delta();
    if (timeRecord <= intervalTime) return;
    timeRecord = 0;
    ads->Play();
}

}  // namespace noxa
