#pragma once

#include "engine/anim/pose_mixer.h"
#include "engine/reflect/event.h"

namespace noxa {

/// Something that happens at a moment of a cut-scene. It stands on the cut-scene's object or a descendant.
class CutsceneEvent : public Component {
public:
    static void Describe(TypeBuilder<CutsceneEvent>& type);

    float fireTime = 0;

protected:
    CutsceneEvent() = default;

private:
    friend class Cutscene;

    virtual void Fire(bool forwards) = 0;
};

/// An event that concerns nobody in particular.
class CutsceneGlobalEvent : public CutsceneEvent {
public:
    static void Describe(TypeBuilder<CutsceneGlobalEvent>&) {}

    /// The running time has reached the event.
    virtual void Trigger() = 0;
    /// The running time was set back to before it.
    virtual void Reverse() {}

private:
    void Fire(bool forwards) final;
};

/// An event that happens to an actor. It is passed over while there is none.
class CutsceneActorEvent : public CutsceneEvent {
public:
    static void Describe(TypeBuilder<CutsceneActorEvent>& type);

    virtual void Trigger(SceneObject& actor) = 0;
    virtual void Reverse(SceneObject& /*actor*/) {}

    Ref<SceneObject> actor;

private:
    void Fire(bool forwards) final;
};

/// Calls methods that content names, such as an animator's "Play" or an object's "SetActive".
class CutsceneCall final : public CutsceneGlobalEvent {
public:
    static void Describe(TypeBuilder<CutsceneCall>& type);

    void Trigger() override { onTrigger.Fire(); }
    void Reverse() override { onReverse.Fire(); }

    Event<> onTrigger, onReverse;
};

/// A timeline: it plays clips on actors, and fires the enabled `CutsceneEvent`s below it in order of time.
class Cutscene final : public Component {
public:
    /// From its start on, the clip poses the actor, until a later shot of the same actor takes over.
    struct Shot {
        static void Describe(TypeBuilder<Shot>& type);

        Ref<Transform> actor;
        Ref<AnimationClip> clip;
        float start = 0;
    };

    static void Describe(TypeBuilder<Cutscene>& type);

    /// Goes on from the running time; from the start if that is at the end.
    void Play();
    void Pause() { m_Playing = false; }
    /// Pauses, and goes back to the start.
    void Stop();
    bool IsPlaying() const { return m_Playing; }

    float RunningTime() const { return m_Time; }
    /// Poses the actors, triggers the events that are skipped, and reverses those that are undone. An event at that
    /// very time waits for playback.
    void SetRunningTime(float seconds);

    float duration = 10;
    bool loop = false;
    bool playOnStart = false;
    std::vector<Shot> shots;
    /// Fires when playback reaches the end without looping.
    Event<> finished;

private:
    void OnEnable() override;
    void Start() override;
    void OnDisable() override;
    void Advance();
    /// Answers false if an event moved, or destroyed, the cut-scene.
    bool MoveTo(float time, bool firesAtTime);
    void Pose();

    float m_Time = 0;
    bool m_Playing = false;
    uint64_t m_Moves = 0;
    std::vector<Ref<CutsceneEvent>> m_Fired;  // In the order of firing.
    std::map<Ref<Transform>, PoseMixer> m_Mixers;
};

}  // namespace noxa
