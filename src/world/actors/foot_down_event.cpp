/*
 * Turns clip events into footstep and flight sounds. `Awake` finds the audio source and the foot
 * nodes that the later calls use. A step picks its clip by water and foot, a flight event picks it
 * by name, and both end in `Play`, which decides whether anything is heard. `SetInWater` changes
 * the flag that steps read, together with the water effects.
 */
#include "world/actors/foot_down_event.h"

#include "engine/audio/audio_source.h"
#include "engine/particles/particle_system.h"
#include "framework/util/util.h"

namespace noxa {
namespace {

constexpr int kLeftFoot = 1;
constexpr int kRightFoot = 2;
// The volume has to be above this; at exactly this value nothing is played.
constexpr float kLeastVolume = 0.01f;

// The table serves both to register the fields and to look up events, so a new flight sound needs
// a member in the class and a row here.
constexpr std::pair<std::string_view, Ref<AudioClip> FootDownEvent::*> kFlightSounds[] = {
    {"fly_end", &FootDownEvent::fly_end},
    {"fly_1", &FootDownEvent::fly_1},
    {"fly_2", &FootDownEvent::fly_2},
    {"fly_start_1", &FootDownEvent::fly_start_1},
    {"fly_start_2", &FootDownEvent::fly_start_2},
    {"fly_start_3", &FootDownEvent::fly_start_3},
};

// The script is asked anew for each sound, so a changed setting counts from the next one. A failed
// call, an empty result or one that is no number gives 0, which `Play` treats as silence.
float SoundVolume() {
    const LuaResults results = Util::CallMethod("SoundManager", "GetFinalSoundVolume");
    return results && !results->empty() ? TryFromValue<float>(results->front()).value_or(0) : 0;
}

}  // namespace

void FootDownEvent::Describe(TypeBuilder<FootDownEvent>& type) {
    using Self = FootDownEvent;
    // `ifShowFootEffect` is a second name for the same member and is not stored again. Writing
    // `isInWater` changes only the flag, while `inWater` also switches the effects.
    type.Field("source", &Self::source, Stored | Scripted)
        .Field("normalSound", &Self::normalSound, Stored | Scripted)
        .Field("normalSound_right", &Self::normalSound_right, Stored | Scripted)
        .Field("waterSound", &Self::waterSound, Stored | Scripted)
        .Field("waterEffets", &Self::waterEffets, Stored | Scripted)
        .Field("footNode_L", &Self::footNode_L, Scripted)
        .Field("footNode_R", &Self::footNode_R, Scripted)
        .Field("showFootEffect", &Self::showFootEffect, Stored | Scripted)
        .Field("ifShowFootEffect", &Self::showFootEffect, Scripted)
        .Field("isInWater", &Self::isInWater, Stored | Scripted)
        .Property("inWater", &Self::InWater, &Self::SetInWater, Scripted)
        .Method("Awake", &Self::Awake, Scripted)
        .Method("OnFootDown", &Self::OnFootDown, Scripted)
        .Method("OnAnimationEvent", &Self::OnAnimationEvent, Scripted);
    for (const auto& [name, clip] : kFlightSounds) type.Field(name, clip, Stored | Scripted);
}

void FootDownEvent::Awake() {
    // A source that was assigned beforehand is kept; the object's own is only the fallback.
    if (!source) source = Owner().GetComponent<AudioSource>();
    if (source) source->volume = 1;
    ShowWaterEffects(false);
    footNode_L = GetTransform().Find("foot_L/foot_L_fx");
    footNode_R = GetTransform().Find("foot_R/foot_R_fx");
}

void FootDownEvent::OnFootDown(int foot) {
    if (Name() != "body") return;
    if (source) SoundStep(foot);

    // A number other than 1 or 2 gives no node, so nothing is reported. The report does not depend
    // on the sound: it is sent even without an audio source.
    const Ref<Transform> node = foot == kLeftFoot ? footNode_L : foot == kRightFoot ? footNode_R : nullptr;
    if (showFootEffect && node) {
        Util::CallMethod("GodEquipActiveManager", "OnAnimationFootEffect", foot == kLeftFoot, node->Position(), 1);
    }
}

void FootDownEvent::OnAnimationEvent(std::string_view name) {
    for (const auto& [clipName, clip] : kFlightSounds) {
        if (clipName == name && source) Play(this->*clip);
    }
}

void FootDownEvent::SetInWater(bool inWater) {
    isInWater = inWater;
    ShowWaterEffects(inWater);
}

void FootDownEvent::ShowWaterEffects(bool shown) const {
    // Walks over a copy, because switching an object on or off can run other code, and the loop
    // must survive a change to the list.
    for (const Ref<ParticleSystem>& effect : std::vector(waterEffets)) {
        if (effect) effect->Owner().SetActive(shown);
    }
}

void FootDownEvent::SoundStep(int foot) {
    // In water both feet share one sound, and each effect gives off one particle per step. On land
    // an unknown foot is silent.
    if (isInWater) {
        for (const Ref<ParticleSystem>& effect : waterEffets) {
            if (effect) effect->Emit(1);
        }
        Play(waterSound);
    } else if (foot == kLeftFoot || foot == kRightFoot) {
        Play(foot == kLeftFoot ? normalSound : normalSound_right);
    }
}

void FootDownEvent::Play(Ref<AudioClip> clip) {
    if (!clip || !IsActiveAndEnabled()) return;
    // The script is asked only after the cheap tests have passed. The source is tested after that
    // call, since the script may have destroyed it. A volume of 0.5 plays the clip at 0.5.
    if (const float volume = SoundVolume(); volume > kLeastVolume && source) source->PlayOneShot(clip, volume);
}

}  // namespace noxa
