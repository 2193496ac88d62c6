/*
 * Starts, pauses and ends effects, largely on behalf of scripts. An `EffectStop` gathers the
 * animators and particle systems below it and registers under its id; the manager's functions look
 * that id up in one shared table and pass the request on. Separately, `PlayStopEffectBase` times a
 * delay and a duration with two countdowns, leaving the actual start to its subclasses, and the
 * helper functions act directly on what they are given.
 */
#include "rendering/effects/playback.h"

#include "engine/anim/animator.h"
#include "engine/core/service.h"
#include "engine/core/time.h"
#include "engine/particles/particle_system.h"
#include "rendering/effects/parts_of.h"

namespace noxa {
namespace {

struct RegisteredEffects {
    EffectStopManager::Effects byId;
};

// Returns null for an unknown id, an object that is gone or one without the component. The
// messages are also logged when all goes well: none means an unknown id, and the first alone means
// that the object is gone.
EffectStop* FindEffect(int effectID, std::string_view lookedUp, std::string_view found) {
    const auto entry = EffectStopManager::dictionary().find(effectID);
    if (entry == EffectStopManager::dictionary().end()) return nullptr;
    const Ref<Transform> effect = entry->second;
    Log::Error(lookedUp);
    if (!effect) return nullptr;
    Log::Error("{0}{1}", found, effectID);
    return effect->Owner().GetComponent<EffectStop>();
}

/// Answers whether the timer ran out just now.
bool CountDown(float& timer) {
    // A timer at or below 0 is left alone, so the end is reported once. With frames of 0.02 s, a
    // timer of 0.03 goes to 0.01, then to -0.01 and answers true, then false.
    return timer > 0 && (timer -= Time::Delta()) <= 0;
}

void SetEmission(const Ref<Transform>& root, bool enabled) {
    if (!root) return;
    // Inactive systems are included, so one that is switched on later already has the right
    // setting.
    for (auto* system : root->Owner().GetComponentsInChildren<ParticleSystem>(Inactive::Include)) system->emission.enabled = enabled;
}

}  // namespace

void EffectStop::AnimatorNode::Describe(TypeBuilder<AnimatorNode>& type) {
    type.Field("animator", &AnimatorNode::animator, Scripted)
.Field("speed", &AnimatorNode::speed, Scripted);
}

void EffectStop::Describe(TypeBuilder<EffectStop>& type) {
    type.Field("effectID", &EffectStop::effectID, Stored | Scripted).Field("animators", &EffectStop::animators, Scripted)
.Field("particleSystems", &EffectStop::particleSystems, Scripted)
.Field("animatorNodeList", &EffectStop::animatorNodeList, Scripted)
        .Method("StopEffect", &EffectStop::StopEffect, Scripted)
        .Method("PlayEffect", &EffectStop::PlayEffect, Scripted);
}

void EffectStop::OnCreate() {
    // Only what is active at this moment is gathered; parts switched on later are neither paused
    // nor resumed.
    animators = PartsOf<Animator>(Owner(), Inactive::Skip);
    for (const auto& animator : animators) animatorNodeList.push_back({animator, animator->speed});
    particleSystems = PartsOf<ParticleSystem>(Owner(), Inactive::Skip);
}

void EffectStop::Start() {
    EffectStopManager::EffectAdd(effectID, GetTransform());
}

void EffectStop::SetPaused(bool paused) {
    for (const auto& [animator, speed] : animatorNodeList) {
        // The speed comes from the list and not from the animator, so pausing twice does not lose
        // it: 1.5 becomes 0, stays 0 and returns to 1.5.
        if (animator) animator->speed = paused ? 0 : speed;
    }
    for (const auto& system : particleSystems) {
        // Resuming plays every system in the list, including one that was not playing before the
        // pause.
        if (system) paused ? system->Pause() : system->Play();
    }
}

void EffectStopManager::Describe(TypeBuilder<EffectStopManager>& type) {
    type.StaticProperty("dictionary", &dictionary, [](Effects effects) { dictionary() = std::move(effects); }, Scripted)
        .Static("EffectAdd", &EffectAdd, Scripted)
        .Static("StopEffect", &StopEffect, Scripted)
        .Static("PlayEffect", &PlayEffect, Scripted);
}

EffectStopManager::Effects& EffectStopManager::dictionary() {
    return Service<RegisteredEffects>().byId;
}

void EffectStopManager::EffectAdd(int effectID, Transform& effectStop) {
    Log::Error("1_添加---{0}----{1}", effectID, effectStop.Name());
    // The lookup creates an empty entry for a new id, which is filled below. The first live effect
    // keeps its id, while an entry whose object has gone is taken over.
    if (dictionary()[effectID]) return;
    Log::Error("2_添加---{0}----{1}", effectID, effectStop.Name());
    dictionary()[effectID] = effectStop;
}

void EffectStopManager::StopEffect(int effectID) {
    if (EffectStop* effect = FindEffect(effectID, "????????_1", "暂停特效：")) effect->StopEffect();
}

void EffectStopManager::PlayEffect(int effectID) {
    if (EffectStop* effect = FindEffect(effectID, "????????_2", "播放特效：")) effect->PlayEffect();
}

void PlayStopEffectBase::Describe(TypeBuilder<PlayStopEffectBase>& type) {
    type.Field("setDelayTime", &PlayStopEffectBase::setDelayTime, Stored)
.Field("setEffectPlayTime", &PlayStopEffectBase::setEffectPlayTime, Stored);
}

void PlayStopEffectBase::StartEndEffect(Function effectEndCallBack, Value param) {
    m_LuaParam = std::move(param);
    m_DelayTimer = setDelayTime;
    // Both timers run from the same moment, so the duration has to include the delay. A delay of 1
    // and a play time of 2 start the effect after 1 s and end it after 3 s.
    m_EffectPlayTimer = setEffectPlayTime + setDelayTime;
    m_EffectEndCallBack = std::move(effectEndCallBack);
    // `CountDown` ignores a timer that is not above 0, so without a delay the start has to happen
    // here.
    if (m_DelayTimer <= 0) PlayEffectStart();
}

void PlayStopEffectBase::Update() {
    // The start is checked before the end, so a long frame that uses up both timers still runs
    // them in order.
    if (CountDown(m_DelayTimer)) PlayEffectStart();
    if (!CountDown(m_EffectPlayTimer) || !m_EffectEndCallBack) return;
    m_EffectEndCallBack(m_LuaParam);
    PlayEffectEnd();
}

void PlayStopAni::Describe(TypeBuilder<PlayStopAni>& type) {
    type.Field("ani", &PlayStopAni::ani, Stored);
}

void PlayStopAni::PlayEffectStart() {
    if (ani) ani->SetBool("Play", true);
}

void ParticleHelper::Describe(TypeBuilder<ParticleHelper>& type) {
    type.Constructor<>()
        .Static("StopEmission", &StopEmission, Scripted)
        .Static("StartEmission", &StartEmission, Scripted)
        .Static("SetAnimatorAnimation", &SetAnimatorAnimation, Scripted)
        .Static("SetCustomSimulationSpace", &SetCustomSimulationSpace, Scripted);
}

void ParticleHelper::StopEmission(Ref<Transform> trans) {
    // Only the emission is switched; particles that are already out live on.
    SetEmission(trans, false);
}

void ParticleHelper::StartEmission(Ref<Transform> trans) {
    SetEmission(trans, true);
}

void ParticleHelper::SetAnimatorAnimation(Ref<Animator> animator) {
    // A fade time of 0 makes this an immediate cut.
    if (animator) animator->CrossFade("idle", 0);
}

void ParticleHelper::SetCustomSimulationSpace(Ref<ParticleSystem> ps, Ref<Transform> target) {
    // Sets only the transform to follow. The system's simulation space is left as it is, so this
    // shows only where that is already the custom one.
    if (ps) ps->main.customSimulationSpace = std::move(target);
}

void EffectReplay::Describe(TypeBuilder<EffectReplay>& type) {
    type.Field("objects", &EffectReplay::objects, Stored);
}

}  // namespace noxa
