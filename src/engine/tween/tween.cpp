/*
 * Implements the handle that callers use to build and steer tweens. A factory gets a timeline from
 * `TweenSystem`, and the private constructor puts it on the system's list, so it plays even if the
 * handle is dropped. Setters go through `Live` or `Independent`, which give null for a timeline
 * that may not be changed, and return the handle so that calls can be chained. Operations that can
 * run user functions at once go through `RunLogged`, and a failure there kills the timeline.
 */
#include "engine/tween/tween.h"

#include "engine/core/log.h"
#include "engine/scene/scene_object.h"
#include "engine/tween/timeline.h"
#include "engine/tween/tween_system.h"

namespace noxa {

namespace {

/// The share of a punch's offset at a share of its time. Each swing takes longer and reaches less far than the last.
float PunchAt(float time, int swings, float elasticity) {
    const auto reach = [&](int swing) {
        // Rest before the first swing and after the last, so that a punch begins and ends with no
        // offset.
        if (swing < 0 || swing >= swings - 1) return 0.f;
        return (1 - float(swing) / swings) * (swing % 2 == 0 ? 1 : -elasticity);
    };
    float left = time * swings * (swings + 1) / 2;
    int swing = 0;
    // The bound on `swing` keeps rounding near time 1 from stepping past the last swing.
    for (; swing < swings - 1 && left > swing + 1; ++swing) left -= swing + 1;
    return Lerp(reach(swing - 1), reach(swing), EaseAt(Ease::OutQuad, left / (swing + 1)));
}

void AddPart(Timeline* whole, std::shared_ptr<Timeline> part, bool besideLast) {
    if (!whole || !part || !part->IsAlive()) return;
    auto* sequence = dynamic_cast<SequenceTimeline*>(whole);
    // A sequence that is itself a part is refused because its length is already counted in the
    // outer one. This also stops two sequences from containing each other.
    if (!sequence || sequence->HasStarted() || sequence->isPart) throw Error("Only a new sequence takes parts");
    if (part->isPart || part->HasStarted() || part.get() == whole) throw Error("Only a new tween can join a sequence");
    sequence->Add(std::move(part), besideLast);
}

// Takes up time in a sequence and writes nothing, as its writer is empty.
Tween Interval(float seconds) {
    return Tween::Drive(nullptr, seconds, [](bool) { return Tween::Writer(); });
}

}  // namespace

void Describe(TypeBuilder<LoopType>& type) {
    using enum LoopType;
    type.Constant("Restart", Restart).Constant("Yoyo", Yoyo).Constant("Incremental", Incremental);
}

// Member pointers carry no default arguments, so those of `SetLoops` and `Kill` are repeated here
// and must agree with the header. Both ways to set an ease share the name `SetEase`.
void Tween::Describe(TypeBuilder<Tween>& type) {
    type.Static(
            "Sequence", [] { return Sequence(); }, Scripted)
        .Method("Append", &Tween::Append, Scripted)
        .Method("Join", &Tween::Join, Scripted)
        .Method("AppendInterval", &Tween::AppendInterval, Scripted)
        .Method("AppendCallback", &Tween::AppendCallback, Scripted)
        .Method("SetEase", &Tween::SetEase, Scripted)
        .Method("SetEase", &Tween::SetEaseCurve, Scripted)
        .Method("SetDelay", &Tween::SetDelay, Scripted)
        .Method("SetLoops", &Tween::SetLoops, Scripted)
        .Defaults(LoopType::Restart)
        .Method("SetAutoKill", &Tween::SetAutoKill, Scripted)
        .Method("OnComplete", &Tween::OnComplete, Scripted)
        .Method("Play", &Tween::Play, Scripted)
        .Method("Pause", &Tween::Pause, Scripted)
        .Method("Restart", &Tween::Restart, Scripted)
        .Method("Complete", &Tween::Complete, Scripted)
        .Method("Kill", &Tween::Kill, Scripted)
        .Defaults(false)
        .Method("IsActive", &Tween::IsActive, Scripted)
        .Method("IsPlaying", &Tween::IsPlaying, Scripted)
        .Method("IsComplete", &Tween::IsComplete, Scripted)
        .Method("Duration", &Tween::Duration, Scripted)
        .Static(
            "__eq", [](const Tween& a, const Tween& b) { return a == b; }, Scripted);
}

Tween::Tween(std::shared_ptr<Timeline> timeline) : m_Timeline(std::move(timeline)) {
    TweenSystem::Get().m_Timelines.push_back(m_Timeline);
}

Timeline* Tween::Live() const {
    return m_Timeline && m_Timeline->IsAlive() ? m_Timeline.get() : nullptr;
}

Tween Tween::Drive(const Object* target, float seconds, std::function<Writer(bool onwards)> start) {
    return Tween(TweenSystem::Get().NewValue(target, seconds, std::move(start)));
}

Tween Tween::Punch(const Object* target, std::function<Vector3()> get, std::function<void(Vector3)> set, Vector3 offset,
                   float seconds, int vibrato, float elasticity) {
    // 10 swings a second over 0.45 seconds make 4.5, cut to 4.
    const int swings = Clamp(TruncateToInt(double(vibrato) * seconds), 2, 1000);
    const auto start = [=](bool) -> Writer {
        // Each write is measured from the rest value read at the start, so offsets do not pile up.
        // The time is clamped because an overshooting curve or an incremental loop can pass values
        // outside 0 to 1.
        return
            [=, rest = get()](float time) { set(rest + offset * PunchAt(Clamp01(time), swings, Clamp01(elasticity))); };
    };
    // `PunchAt` already eases each swing; the default ease would bend the whole punch a second
    // time.
    return Drive(target, seconds, start).SetEase(Ease::Linear);
}

Tween Tween::PunchPosition(Transform& target, Vector3 offset, float seconds, int vibrato, float elasticity) {
    const Ref<Transform> moved = target;
    return Punch(
        &target, [moved] { return moved->LocalPosition(); },
        [moved](Vector3 position) { moved->SetLocalPosition(position); }, offset, seconds, vibrato, elasticity);
}

Tween Tween::PunchScale(Transform& target, Vector3 offset, float seconds, int vibrato, float elasticity) {
    const Ref<Transform> scaled = target;
    return Punch(
        &target, [scaled] { return scaled->LocalScale(); }, [scaled](Vector3 scale) { scaled->SetLocalScale(scale); },
        offset, seconds, vibrato, elasticity);
}

Tween Tween::Sequence(const Object* target) {
    return Tween(TweenSystem::Get().NewSequence(target));
}

Tween Tween::Append(const Tween& part) const {
    AddPart(Live(), part.m_Timeline, false);
    return *this;
}

Tween Tween::Join(const Tween& part) const {
    AddPart(Live(), part.m_Timeline, true);
    return *this;
}

Tween Tween::AppendInterval(float seconds) const {
    return Append(Interval(seconds));
}

Tween Tween::AppendCallback(Callback<> action) const {
    // The callback comes last: a moment that the sequence refuses must not call it on its own.
    const Tween moment = Interval(0);
    Append(moment);
    // If this sequence is dead, the append did nothing and the moment is still a tween of its own,
    // so it must stay without the callback.
    if (IsActive()) moment.OnComplete(std::move(action));
    return *this;
}

Tween Tween::SetEase(Ease ease) const {
    if (Timeline* timeline = Live()) {
        timeline->ease = ease;
        // `Seek` prefers a curve to the ease, so a curve left in place would hide the new setting.
        timeline->curve.reset();
    }
    return *this;
}

Tween Tween::SetEaseCurve(AnimationCurve curve) const {
    if (Timeline* timeline = Live()) timeline->curve = std::move(curve);
    return *this;
}

// For a part this comes too late, since the sequence fixed its start when the part was added. A
// delay that is not above 0 becomes 0.
Tween Tween::SetDelay(float seconds) const {
    if (Timeline* timeline = Live()) timeline->delay = seconds > 0 ? seconds : 0;
    return *this;
}

Tween Tween::SetLoops(int count, LoopType type) const {
    // Parts are left out, because the sequence has already counted their duration.
    if (Timeline* timeline = Independent()) {
        timeline->loops = count == 0 ? 1 : count;
        timeline->loopType = type;
    }
    return *this;
}

Tween Tween::SetAutoKill(bool autoKill) const {
    if (Timeline* timeline = Live()) timeline->autoKill = autoKill;
    return *this;
}

Tween Tween::SetIgnoreTimeScale(bool ignore) const {
    if (Timeline* timeline = Live()) timeline->ignoreTimeScale = ignore;
    return *this;
}

// Replaces an earlier callback. It works on parts too, which `AppendCallback` relies on.
Tween Tween::OnComplete(Callback<> action) const {
    if (Timeline* timeline = Live()) timeline->onComplete = std::move(action);
    return *this;
}

Tween Tween::Play() const {
    // A completed tween does not resume; it takes `Restart` to play it again.
    if (Timeline* timeline = Independent()) timeline->playing = !timeline->IsComplete();
    return *this;
}

Tween Tween::Pause() const {
    if (Timeline* timeline = Independent()) timeline->playing = false;
    return *this;
}

// The system owns every live timeline until its next step, so the pointer survives whatever happens to this handle.

void Tween::Restart() const {
    Timeline* timeline = Independent();
    if (timeline && !RunLogged([&] { timeline->Restart(); }, "a tween")) timeline->Kill();
}

void Tween::Complete() const {
    Timeline* timeline = Independent();
    if (!timeline || timeline->loops < 0) return;
    // Seeking skips any delay that is left. A tween that has not started begins here, reading its
    // start value, and then writes its end.
    if (!RunLogged([&] { timeline->Seek(timeline->Duration()); }, "a tween")) timeline->Kill();
}

void Tween::Kill(bool complete) const {
    Timeline* timeline = Independent();
    if (!timeline) return;
    // The callback may restart the tween, and the kill below still ends it. For an endless tween
    // this step does nothing.
    if (complete) Complete();
    timeline->Kill();
}

bool Tween::IsActive() const {
    return Live() != nullptr;
}

bool Tween::IsPlaying() const {
    // Also true while the delay runs.
    return Live() && m_Timeline->playing;
}

// Asks the timeline itself and not `Live`, so a tween that was killed on completing still answers
// true. `Duration` also works after the kill, and is infinite for an endless tween.
bool Tween::IsComplete() const {
    return m_Timeline && m_Timeline->IsComplete();
}

float Tween::Duration() const {
    return m_Timeline ? static_cast<float>(m_Timeline->Duration()) : 0;
}

Timeline* Tween::Independent() const {
    return Live() && !m_Timeline->isPart ? m_Timeline.get() : nullptr;
}

}  // namespace noxa
