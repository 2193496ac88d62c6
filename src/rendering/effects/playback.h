#pragma once

#include <map>
#include <vector>

#include "engine/scene/scene_object.h"

// Pausing, timing and switching whole effects.
namespace noxa {

class Animator;
class ParticleSystem;

/// Pauses and resumes the animators and particle systems that its effect had when it was created. It registers with
/// `EffectStopManager` as it starts.
class EffectStop final : public Component {
public:
    struct AnimatorNode {
        static void Describe(TypeBuilder<AnimatorNode>& type);

        Ref<Animator> animator;
        float speed = 0;  ///< At the effect's creation, not at the pause.
    };

    static void Describe(TypeBuilder<EffectStop>& type);

    void StopEffect() { SetPaused(true); }
    void PlayEffect() { SetPaused(false); }

    std::vector<Ref<Animator>> animators;
    std::vector<Ref<ParticleSystem>> particleSystems;
    int effectID = 0;
    std::vector<AnimatorNode> animatorNodeList;

private:
    void OnCreate() override;
    void Start() override;
    void SetPaused(bool paused);
};

/// The effects that can be paused, by id. An unknown id does nothing.
struct EffectStopManager {
    using Effects = std::map<int, Ref<Transform>>;

    static void Describe(TypeBuilder<EffectStopManager>& type);

    /// The first effect of an id stays for as long as it lives.
    static void EffectAdd(int effectID, Transform& effectStop);
    static void StopEffect(int effectID);
    static void PlayEffect(int effectID);
    static Effects& dictionary();
};

/// Starts an effect after a delay and, after its play time, calls back and ends it.
class PlayStopEffectBase : public Component {
public:
    static void Describe(TypeBuilder<PlayStopEffectBase>& type);

    /// Restarts both timers. Without a callback the effect is never ended.
    void StartEndEffect(Function effectEndCallBack, Value param);

    float setDelayTime = 0;
    float setEffectPlayTime = 1;

protected:
    virtual void PlayEffectStart() {}
    virtual void PlayEffectEnd() {}

private:
    void Update() override;

    float m_DelayTimer = 0;
    float m_EffectPlayTimer = 0;
    Function m_EffectEndCallBack;
    Value m_LuaParam;
};

/// Starts its effect by setting an animator's "Play".
class PlayStopAni final : public PlayStopEffectBase {
public:
    static void Describe(TypeBuilder<PlayStopAni>& type);

    Ref<Animator> ani;

private:
    void PlayEffectStart() override;
};

/// Particle operations for scripts. An argument that is none does nothing.
struct ParticleHelper {
    static void Describe(TypeBuilder<ParticleHelper>& type);

    /// Over a whole subtree, inactive objects included. The particles that are alive live on.
    static void StopEmission(Ref<Transform> trans);
    static void StartEmission(Ref<Transform> trans);
    /// Cuts to the state "idle".
    static void SetAnimatorAnimation(Ref<Animator> animator);
    static void SetCustomSimulationSpace(Ref<ParticleSystem> ps, Ref<Transform> target);
};

/// A list that content keeps; nothing reads it.
class EffectReplay final : public Component {
public:
    static void Describe(TypeBuilder<EffectReplay>& type);

    std::vector<Ref<SceneObject>> objects;
};

}  // namespace noxa
