/*
 * Looks clips up by path in a map before it loads them from the built-in bundle, and hands them to
 * one looping source for music or to one-shot playback at a position. `Play` checks the effects
 * switch itself, while `PlayBacksound` obeys just its `canPlay` argument, so a caller has to ask
 * `CanPlayBackSound` first.
 */
#include "framework/sound/music_manager.h"

#include "engine/assets/bundle.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/core/text.h"
#include "engine/os/preferences.h"
#include "framework/app_const.h"
#include "framework/util/util.h"

namespace noxa {
namespace {

bool IsSwitchedOn(const char* name) {
    // A key that was never stored reads as 1, which is on; a stored value other than 1 is off.
    return Preferences::GetInt(AppConst::AppPrefix() + name, 1) == 1;
}

}  // namespace

void MusicManager::Describe(TypeBuilder<MusicManager>& type) {
    type.Method("LoadAudioClip", &MusicManager::LoadAudioClip, Scripted)
        .Method("PlayBacksound", &MusicManager::PlayBacksound, Scripted)
        .Method("CanPlayBackSound", &MusicManager::CanPlayBackSound, Scripted)
        .Method("CanPlaySoundEffect", &MusicManager::CanPlaySoundEffect, Scripted)
        .Method("Play", &MusicManager::Play, Scripted);
}

void MusicManager::OnCreate() {
    audio = Owner().GetOrAddComponent<AudioSource>();
}

Ref<AudioClip> MusicManager::LoadAudioClip(const std::string& path) {
    // An entry with an empty reference counts as missing and is loaded again. A failed load is not
    // stored, so the next call tries anew.
    if (const auto kept = sounds.find(path); kept != sounds.end() && kept->second) return kept->second;
    Bundle* resources = Bundle::Resources();
    AudioClip* clip = resources ? resources->Load<AudioClip>(path) : nullptr;
    if (clip) sounds[path] = clip;
    return clip;
}

void MusicManager::PlayBacksound(const std::string& name, bool canPlay) {
    if (!canPlay) {
        audio->Stop();
        // Without this the same piece could not be started again, as the test below skips a name
        // that matches the clip still set.
        audio->SetClip(nullptr);
        Util::ClearMemory();
    } else if (!audio->Clip() || !text::Contains(name, audio->Clip()->Name())) {
        audio->loop = true;
        audio->SetClip(LoadAudioClip(name));
        audio->Play();
    }
}

bool MusicManager::CanPlayBackSound() const {
    return IsSwitchedOn("BackSound");
}

bool MusicManager::CanPlaySoundEffect() const {
    return IsSwitchedOn("SoundEffect");
}

void MusicManager::Play(Ref<AudioClip> clip, Vector3 position) const {
    if (clip && CanPlaySoundEffect()) AudioSource::PlayClipAtPoint(std::move(clip), position);
}

}  // namespace noxa
