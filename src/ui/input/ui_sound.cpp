/*
 * Describes the sound ids and passes a positive one, with soundTime, to the scripts' sound
 * manager.
 */
#include "ui/input/ui_sound.h"

#include "engine/scene/scene_object.h"
#include "framework/util/util.h"

namespace noxa {

void UISound::Describe(TypeBuilder<UISound>& type) {
    // Two names lead to pointerDownSound, this one and the plain one at the end, so a write
    // through either changes the same value.
    type.Field("_pointerDownSound", &UISound::pointerDownSound, Stored)
        .Field("_pointerUpSound", &UISound::pointerUpSound, Stored)
        .Field("_enableSound", &UISound::enableSound, Stored)
        .Field("_disableSound", &UISound::disableSound, Stored)
        .Field("_soundTime", &UISound::soundTime, Stored)
        .Field("pointerDownSound", &UISound::pointerDownSound, ByName);  // A panel's behaviour sets it by name.
}

void UISound::Play(int soundId) const {
    if (soundId > 0) Util::CallMethod("SoundManager", "PlayUISound", soundId, soundTime);
}

}  // namespace noxa
