#pragma once

#include "engine/anim/animator_controller.h"
#include "engine/anim/pose_mixer.h"
#include "engine/core/hash.h"

namespace noxa {

/// Whether an animator poses its objects while none of their renderers is seen. Time and events go on either way.
enum class AnimatorCullingMode { AlwaysAnimate, CullUpdateTransforms };
void Describe(TypeBuilder<AnimatorCullingMode>& type);

/// A state or a parameter of a controller, by name or by the number that `Animator::StringToHash` gives for it.
struct AnimatorName {
    AnimatorName(int32_t id) : hash(id) {}
    AnimatorName(std::string_view name) : hash(StableHash32(name)), text(name) {}
    AnimatorName(const std::string& name) : AnimatorName(std::string_view(name)) {}
    AnimatorName(const char* name) : AnimatorName(std::string_view(name)) {}

    int32_t hash;
    std::string_view text;  ///< For messages; may be empty.
};

struct AnimatorStateInfo {
    static void Describe(TypeBuilder<AnimatorStateInfo>& type);

    std::string name;
    float normalizedTime = 0;  ///< In lengths of the clip; it counts on past 1.
    float length = 0;
    bool loop = false;
};

/// Runs a controller on its object and the descendants, between the updates and the late updates.
///
/// Events are sent after the pose is written, by the state that is current: one that fades out is silent. An unknown
/// parameter is ignored and reads as 0, since actors share scripts but not controllers. Deactivating the object, or
/// another controller, starts it afresh; disabling the component only holds it.
class Animator final : public Component {
public:
    static void Describe(TypeBuilder<Animator>& type);

    static int32_t StringToHash(std::string_view name) { return StableHash32(name); }

    Ref<AnimatorController> Controller() const { return m_Controller; }
    void SetController(Ref<AnimatorController> controller);

    void SetBool(AnimatorName name, bool value) { Set(name, value); }
    void SetFloat(AnimatorName name, float value) { Set(name, value); }
    void SetInteger(AnimatorName name, int value) { Set(name, value); }
    void SetTrigger(AnimatorName name) { Set(name, 1); }
    void ResetTrigger(AnimatorName name) { Set(name, 0); }
    bool GetBool(AnimatorName name) const { return Get(name) != 0; }
    float GetFloat(AnimatorName name) const { return static_cast<float>(Get(name)); }
    int GetInteger(AnimatorName name) const { return TruncateToInt(Get(name)); }

    /// Starts a state at a time in lengths of its clip. An unknown state is a warning.
    void Play(AnimatorName state, float normalizedTime = 0);
    /// Blends to a state over so many seconds. The state that is already current goes on undisturbed.
    void CrossFade(AnimatorName state, float seconds);
    bool HasState(AnimatorName state) const;
    /// The state that plays, or that is fading in.
    AnimatorStateInfo CurrentState() const;
    bool IsInTransition() const { return m_Playing.size() > 1; }

    /// Looks the animated objects up again, after the hierarchy has changed.
    void Rebind();
    /// Moves on by so many seconds now. The frame moves all animators on by its own time, in three steps: each in turn
    /// takes its transitions and moves its clocks, then they all sample their clips, and then each in turn writes its
    /// pose and sends its events.
    void Advance(float seconds);

    /// Changes whenever an animator is enabled or disabled anywhere.
    static uint32_t EnabledRevision() { return s_EnabledRevision; }

    float speed = 1;
    AnimatorCullingMode cullingMode = AnimatorCullingMode::AlwaysAnimate;

private:
    struct Playback {
        size_t state = 0;
        double time = 0, previousTime = 0;
        float fade = 1;  // Its share against all that began before it.
        float fadeSeconds = 0;
        bool begins = true;
    };

    struct ParameterValue {
        int32_t hash;
        bool isTrigger;
        double value;
    };

    struct Frame;

    /// The clips that the pose is mixed from, at their times and weights.
    struct Sample {
        Ref<AnimationClip> clip;
        float time, weight;
    };

    /// The steps of `Advance`. The first answers whether there is more to do; if so, the other two must follow.
    bool BeginAdvance(float seconds);
    void SamplePose();
    void FinishAdvance(bool stillWanted);

    void OnEnable() override;
    void OnDisable() override;
    void Restart();
    void Set(AnimatorName name, double value);
    double Get(AnimatorName name) const;
    std::optional<size_t> FindState(AnimatorName name) const;
    std::optional<size_t> FindStateOrWarn(AnimatorName name) const;
    const AnimatorController::State& StateOf(const Playback& playback) const;
    float LengthOf(const Playback& playback) const;
    void Enter(size_t state, float fadeSeconds);
    bool Allows(const AnimatorController::Transition& transition) const;
    bool TakeFirstAllowed(std::span<const AnimatorController::Transition> transitions, bool mayRepeatState);
    void MoveClocks(float seconds);
    bool IsSeen();

    static inline uint32_t s_EnabledRevision = 1;

    Ref<AnimatorController> m_Controller;
    std::vector<ParameterValue> m_Parameters;
    std::vector<Playback> m_Playing;  // Oldest first; the last is current.
    PoseMixer m_Mixer;
    bool m_Advancing = false;
    bool m_Enabled = false;  // It is among the animators that the frame moves on.
    bool m_Poses = false;
    std::vector<Sample> m_Samples;
    // The events of the step that is under way, between its first and last steps.
    Ref<AnimationClip> m_EventClip;
    double m_EventsFrom = 0, m_EventsTo = 0;
    bool m_EventsBegin = false;
};

}  // namespace noxa
