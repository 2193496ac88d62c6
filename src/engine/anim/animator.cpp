/*
 * Runs a controller's states and turns them into a mixed pose and a run of events. Playbacks sit
 * in a list, oldest first, each with a clock and a fade; entering a state appends one, and moving
 * the clocks drops those that a finished fade covers. A step goes through `BeginAdvance`,
 * `SamplePose` and `FinishAdvance` in that order, with samples and event times kept in members
 * between them. The frame takes all its animators through one of these before the next, while
 * `Advance` runs the three for one animator.
 */
#include "engine/anim/animator.h"

#include "engine/core/log.h"
#include "engine/core/pool.h"
#include "engine/core/scope_exit.h"
#include "engine/core/service.h"
#include "engine/core/threads.h"
#include "engine/core/time.h"
#include "engine/gfx/renderers/renderer.h"
#include "engine/scene/application.h"
#include "engine/scene/scene_object.h"

namespace noxa {
namespace {

/// `Key` is a name or its hash.
template <class Key>
void DescribeByKey(TypeBuilder<Animator>& type) {
    type.Method(
        "SetBool", [](Animator& self, Key key, bool value) { self.SetBool(key, value); }, Scripted);
    type.Method(
        "SetFloat", [](Animator& self, Key key, float value) { self.SetFloat(key, value); }, Scripted);
    type.Method(
        "SetInteger", [](Animator& self, Key key, int value) { self.SetInteger(key, value); }, Scripted);
    type.Method(
        "SetTrigger", [](Animator& self, Key key) { self.SetTrigger(key); }, Scripted);
    type.Method(
        "ResetTrigger", [](Animator& self, Key key) { self.ResetTrigger(key); }, Scripted);
    type.Method(
        "GetBool", [](Animator& self, Key key) { return self.GetBool(key); }, Scripted);
    type.Method(
        "GetFloat", [](Animator& self, Key key) { return self.GetFloat(key); }, Scripted);
    type.Method(
        "GetInteger", [](Animator& self, Key key) { return self.GetInteger(key); }, Scripted);
    type.Method(
        "HasState", [](Animator& self, Key key) { return self.HasState(key); }, Scripted);
    type.Method(
        "CrossFade", [](Animator& self, Key key, float seconds) { self.CrossFade(key, seconds); }, Scripted);
    type.Method(
            "Play", [](Animator& self, Key key, float time) { self.Play(key, time); }, Scripted)
        .Defaults(0.f);
}

}  // namespace

void Describe(TypeBuilder<AnimatorCullingMode>& type) {
    using enum AnimatorCullingMode;
    type.Constant("AlwaysAnimate", AlwaysAnimate).Constant("CullUpdateTransforms", CullUpdateTransforms);
}

void AnimatorStateInfo::Describe(TypeBuilder<AnimatorStateInfo>& type) {
    type.Field("name", &AnimatorStateInfo::name, Scripted | ReadOnly)
        .Field("normalizedTime", &AnimatorStateInfo::normalizedTime, Scripted | ReadOnly)
        .Field("length", &AnimatorStateInfo::length, Scripted | ReadOnly)
        .Field("loop", &AnimatorStateInfo::loop, Scripted | ReadOnly);
}

void Animator::Describe(TypeBuilder<Animator>& type) {
    type.Property("controller", &Animator::Controller, &Animator::SetController, Stored | Scripted)
        .Field("speed", &Animator::speed, Stored | Scripted)
        .Field("cullingMode", &Animator::cullingMode, Stored | Scripted)
        .Property("currentState", &Animator::CurrentState, Scripted)
        .Property("isInTransition", &Animator::IsInTransition, Scripted)
        .Method("Rebind", &Animator::Rebind, Scripted)
        .Method("Advance", &Animator::Advance, Scripted)
        .Static("StringToHash", &Animator::StringToHash, Scripted);
    DescribeByKey<std::string_view>(type);
    DescribeByKey<int32_t>(type);
}

void Animator::SetController(Ref<AnimatorController> controller) {
    if (controller == m_Controller) return;
    m_Controller = std::move(controller);
    Restart();
}

void Animator::Play(AnimatorName state, float normalizedTime) {
    const auto index = FindStateOrWarn(state);
    if (!index) return;
    Enter(*index, 0);
    // Set after `Enter`, which knows only the default start: 0.5 in a clip of 2 seconds puts the
    // clock at 1. A time that is not finite leaves that start in place.
    if (std::isfinite(normalizedTime)) m_Playing.back().time = normalizedTime * LengthOf(m_Playing.back());
}

void Animator::CrossFade(AnimatorName state, float seconds) {
    const auto index = FindStateOrWarn(state);
    // Only the current state counts as playing already. One that is still fading out is entered
    // anew, and is then in the list twice.
    if (index && (m_Playing.empty() || m_Playing.back().state != *index)) Enter(*index, seconds);
}

bool Animator::HasState(AnimatorName state) const {
    return FindState(state).has_value();
}

AnimatorStateInfo Animator::CurrentState() const {
    if (!m_Controller || m_Playing.empty()) return {};
    const Playback& current = m_Playing.back();
    const auto& state = StateOf(current);
    const float length = LengthOf(current);
    return {state.name, static_cast<float>(current.time / length), length, state.clip && state.clip->loop};
}

void Animator::Rebind() {
    m_Mixer.Rebind();
}

/// The enabled animators, in the order in which they were enabled, and the frame's step that moves them on.
struct Animator::Frame {
    Frame() {
        Application::On(Phase::Animation).Connect([this] { Step(); });
    }

    void Step() {
        const float seconds = Time::Delta();
        // Works on a copy, since anything enabled or disabled during the step changes `enabled`
        // itself.
        waiting.assign(enabled.begin(), enabled.end());
        stepping.clear();
        for (Animator* animator : waiting) {
            // A getter run while clips are bound may have disabled one that comes later.
            if (!animator->m_Enabled) continue;
            bool began = false;
            // If it throws, `began` stays false and the later steps leave this animator out.
            Guarded(*animator, [&] { began = animator->BeginAdvance(seconds); });
            if (began) stepping.push_back(animator);
        }
        // Each samples into its own mixer alone, on the pool, and they are all done before any pose is written.
        ParallelFor(stepping.size(), [this](size_t index) {
            Animator& animator = *stepping[index];
            Guarded(animator, [&] { animator.SamplePose(); });
        });
        // One that a script disabled since would not have moved on at all: it writes and sends nothing.
        for (Animator* animator : stepping) {
            // Called even for one that is no longer wanted, because this step is what releases
            // `m_Advancing`.
            Guarded(*animator, [&] { animator->FinishAdvance(animator->IsAlive() && animator->m_Enabled); });
        }
    }

    /// Logs a failure with the animator's place, which is only worked out then.
    template <class Action>
    static void Guarded(const Animator& animator, const Action& action) {
        try {
            action();
        } catch (const std::exception& error) {
            Log::Exception(error, animator.Place());
        }
    }

    std::vector<Animator*> enabled;
    std::vector<Animator*> waiting, stepping;
};

void Animator::Advance(float seconds) {
    if (!BeginAdvance(seconds)) return;
    SamplePose();
    FinishAdvance(true);
}

bool Animator::BeginAdvance(float seconds) {
    // `m_Advancing` turns away a call from an event handler or a getter, which would overwrite the
    // samples and times of the step under way. A time that is not finite would spoil the clocks
    // for good.
    if (!m_Controller || m_Advancing || !std::isfinite(seconds * speed)) return false;
    // A controller may get its states after it was handed over, as one that is still being loaded does.
    if (m_Playing.empty()) Restart();
    if (m_Playing.empty()) return false;
    m_Advancing = true;
    bool began = false;
    // Releases the flag if anything below throws. On success it stays set until `FinishAdvance` is
    // done.
    const ScopeExit failed([&] { m_Advancing = began; });

    // One transition at most is taken in a step, and those from any state come first. They may not
    // enter the current state again, or a condition that lasts would restart it at every step; a
    // state's own transitions may lead back to itself.
    if (!TakeFirstAllowed(m_Controller->anyState, false)) TakeFirstAllowed(StateOf(m_Playing.back()).transitions, true);
    // Comes after the transitions, which judge the clocks as the last step left them. A state just
    // entered moves on at once.
    MoveClocks(seconds * speed);

    const Playback& current = m_Playing.back();
    m_EventClip = StateOf(current).clip;
    m_EventsFrom = current.previousTime;
    m_EventsTo = current.time;
    m_EventsBegin = current.begins;
    m_Playing.back().begins = false;
    m_Poses = cullingMode == AnimatorCullingMode::AlwaysAnimate || IsSeen();
    m_Samples.clear();
    if (m_Poses) {
        Transform& root = GetTransform();
        // From the newest back, each playback takes its fade's share of what is left. Fades of 1,
        // 0.5 and 0.25, oldest first, give the weights 0.375, 0.375 and 0.25. They add up to 1
        // because the oldest always has a fade of 1. A state without a clip uses up its share but
        // adds no sample.
        float unclaimed = 1;
        for (auto playback = m_Playing.rbegin(); playback != m_Playing.rend(); ++playback) {
            const float weight = unclaimed * playback->fade;
            unclaimed -= weight;
            if (const Ref<AnimationClip>& clip = StateOf(*playback).clip) {
                m_Samples.push_back({clip, clip->Wrap(playback->time), weight});
                m_Mixer.Bind(root, *clip);  // Getters may run, and may change anything.
            }
        }
    }
    began = true;
    return true;
}

void Animator::SamplePose() {
    for (const Sample& sample : m_Samples) {
        if (const AnimationClip* clip = sample.clip.Get()) m_Mixer.Sample(*clip, sample.time, sample.weight);
    }
}

void Animator::FinishAdvance(bool stillWanted) {
    // Runs on each way out, also when an event handler throws, so that the next step can begin.
    const ScopeExit done([this] {
        m_Advancing = false;
        m_Samples.clear();
        m_EventClip = nullptr;
    });
    if (!stillWanted) {
        // What it sampled would otherwise be mixed into its next pose.
        if (m_Poses) m_Mixer.Discard();
        return;
    }
    if (m_Poses) m_Mixer.Apply();
    // From here on scripts may run, and may change or destroy anything.
    const Ref<AnimationClip> clip = m_EventClip;
    if (!clip) return;
    clip->VisitEvents(m_EventsFrom, m_EventsTo, m_EventsBegin, [this](const AnimationEvent& event) {
        // Asked before each event, since the handler of an earlier one may have destroyed this
        // animator. A nil argument is sent as an empty list, not as a list of one nil.
        if (IsAlive()) Owner().SendMessage(event.method, {&event.argument, event.argument.IsNil() ? 0u : 1u});
    });
}

void Animator::OnEnable() {
    ++s_EnabledRevision;
    m_Enabled = true;
    Service<Frame>().enabled.push_back(this);
}

void Animator::OnDisable() {
    ++s_EnabledRevision;
    m_Enabled = false;
    std::erase(Service<Frame>().enabled, this);
    if (!Owner().ActiveInHierarchy()) Restart();
}

// Parameters go back to the controller's defaults, and its first state starts without a fade.
// While there are no states nothing plays, and `BeginAdvance` calls this again at each step, which
// also resets parameters set in the meantime.
void Animator::Restart() {
    m_Parameters.clear();
    m_Playing.clear();
    Rebind();
    if (!m_Controller) return;
    for (const auto& [name, kind, value] : m_Controller->parameters) {
        m_Parameters.push_back({StringToHash(name), kind == AnimatorController::ParameterKind::Trigger, value});
    }
    if (!m_Controller->states.empty()) Enter(0, 0);
}

void Animator::Set(AnimatorName name, double value) {
    const auto found = std::ranges::find(m_Parameters, name.hash, &ParameterValue::hash);
    if (found != m_Parameters.end() && std::isfinite(value)) found->value = value;
}

double Animator::Get(AnimatorName name) const {
    const auto found = std::ranges::find(m_Parameters, name.hash, &ParameterValue::hash);
    return found == m_Parameters.end() ? 0 : found->value;
}

std::optional<size_t> Animator::FindState(AnimatorName name) const {
    for (size_t i = 0; m_Controller && i < m_Controller->states.size(); ++i) {
        if (StringToHash(m_Controller->states[i].name) == name.hash) return i;
    }
    return std::nullopt;
}

std::optional<size_t> Animator::FindStateOrWarn(AnimatorName name) const {
    const auto index = FindState(name);
    if (!index && m_Controller) {
        Log::Warning("{0} has no state \"{1}\"", Place(), name.text.empty() ? ToText(name.hash) : name.text);
    }
    return index;
}

const AnimatorController::State& Animator::StateOf(const Playback& playback) const {
    // The checked access throws if the controller has fewer states than when the playback began.
    return m_Controller->states.at(playback.state);
}

// Never zero, so that callers can divide by it. A state without a clip, or with one of no length,
// counts as 1 second long.
float Animator::LengthOf(const Playback& playback) const {
    const Ref<AnimationClip>& clip = StateOf(playback).clip;
    return clip && clip->length > 0 ? clip->length : 1;
}

void Animator::Enter(size_t state, float fadeSeconds) {
    // Written so that a fade that is not a number also cuts, as one of zero or less does.
    if (!(fadeSeconds > 0)) m_Playing.clear();
    Playback playback{.state = state, .fade = m_Playing.empty() ? 1.f : 0.f, .fadeSeconds = fadeSeconds};
    if (StateOf(playback).speed < 0) playback.time = playback.previousTime = LengthOf(playback);
    m_Playing.push_back(playback);
}

bool Animator::Allows(const AnimatorController::Transition& transition) const {
    if (const auto exitTime = transition.exitTime) {
        const Playback& current = m_Playing.back();
        const auto& state = StateOf(current);
        // The share of the clip played so far: backwards through a clip of 2 seconds, a clock of
        // 1.5 gives 0.25.
        const auto progress = [&](double time) {
            return state.speed < 0 ? 1 - time / LengthOf(current) : time / LengthOf(current);
        };
        const double past = progress(current.time) - *exitTime;
        const bool recurs = *exitTime < 1 && state.clip && state.clip->loop;
        // In a looping clip, an exit time below 1 comes round in each loop and opens only in the
        // step that passes it. At 0.75, going from 0.7 to 0.8 takes the floor from -1 to 0 and
        // passes, while 0.8 to 0.9 stays at 0 and does not; 1.7 to 1.8 passes again. Otherwise the
        // way stays open once the time is reached.
        if (past < 0 || (recurs && std::floor(past) == std::floor(progress(current.previousTime) - *exitTime))) {
            return false;
        }
    }
    return std::ranges::all_of(transition.conditions,
                               [this](const auto& condition) { return condition.Holds(Get(condition.parameter)); });
}

bool Animator::TakeFirstAllowed(std::span<const AnimatorController::Transition> transitions, bool mayRepeatState) {
    for (const auto& transition : transitions) {
        if (!Allows(transition)) continue;
        const auto target = m_Controller->FindState(transition.to);
        if (!target || (!mayRepeatState && *target == m_Playing.back().state)) continue;

        // Triggers are spent only when a transition that tests them is taken; until then they stay
        // set.
        for (const auto& condition : transition.conditions) {
            const auto used = std::ranges::find(m_Parameters, StringToHash(condition.parameter), &ParameterValue::hash);
            if (used != m_Parameters.end() && used->isTrigger) used->value = 0;
        }
        Enter(*target, transition.duration);
        return true;
    }
    return false;
}

void Animator::MoveClocks(float seconds) {
    size_t oldestSeen = 0;
    for (size_t i = 0; i < m_Playing.size(); ++i) {
        Playback& playback = m_Playing[i];
        const auto& state = StateOf(playback);
        const double rate = state.speed * (state.speedParameter.empty() ? 1 : Get(state.speedParameter));
        playback.previousTime = std::exchange(playback.time, playback.time + seconds * rate);
        // The absolute value lets a fade go on while time runs backwards. `fadeSeconds` is above 0
        // here, since `Enter` starts a playback below full only then: 0.1 of 0.4 seconds adds
        // 0.25.
        if (playback.fade < 1) playback.fade = std::min(playback.fade + std::abs(seconds) / playback.fadeSeconds, 1.f);
        if (playback.fade == 1) oldestSeen = i;
    }
    // A full fade hides everything older: fades of 1, 1 and 0.3 lose the first. The newest is
    // never dropped, so the list does not become empty here.
    m_Playing.erase(m_Playing.begin(), m_Playing.begin() + oldestSeen);
}

bool Animator::IsSeen() {
    ScratchList<Renderer*> renderers;
    Owner().CollectInChildren<Renderer>(renderers, Inactive::Skip);
    // Without any renderer to judge by, the object counts as seen.
    return renderers.empty() || std::ranges::any_of(renderers, &Renderer::IsVisible);
}

}  // namespace noxa
