/*
 * Advances a timeline in the Animation phase, poses the actors of its shots, and triggers or
 * reverses its events. Playback, seeking and stopping all go through MoveTo, which first undoes
 * what is no longer due and then fires what has become due. Event code may move or destroy the
 * cut-scene meanwhile, so m_Moves numbers the moves, and an outer move gives up once a newer one
 * has begun.
 */
#include "engine/anim/cutscene.h"

#include "engine/core/log.h"
#include "engine/core/pool.h"
#include "engine/core/time.h"
#include "engine/scene/application.h"
#include "engine/scene/scene_object.h"

namespace noxa {

void CutsceneEvent::Describe(TypeBuilder<CutsceneEvent>& type) {
    type.Field("fireTime", &CutsceneEvent::fireTime, Stored | Scripted);
}

void CutsceneGlobalEvent::Fire(bool forwards) {
    forwards ? Trigger() : Reverse();
}

void CutsceneActorEvent::Describe(TypeBuilder<CutsceneActorEvent>& type) {
    type.Field("actor", &CutsceneActorEvent::actor, Stored | Scripted);
}

// An event without an actor still counts as fired, so an actor assigned later gets no Trigger
// until the cut-scene has gone back before the event.
void CutsceneActorEvent::Fire(bool forwards) {
    if (actor) forwards ? Trigger(*actor) : Reverse(*actor);
}

void CutsceneCall::Describe(TypeBuilder<CutsceneCall>& type) {
    type.Field("onTrigger", &CutsceneCall::onTrigger, Stored | Scripted)
        .Field("onReverse", &CutsceneCall::onReverse, Stored | Scripted);
}

void Cutscene::Shot::Describe(TypeBuilder<Shot>& type) {
    type.Field("actor", &Shot::actor, Stored).Field("clip", &Shot::clip, Stored).Field("start", &Shot::start, Stored);
}

void Cutscene::Describe(TypeBuilder<Cutscene>& type) {
    type.Field("duration", &Cutscene::duration, Stored | Scripted)
        .Field("loop", &Cutscene::loop, Stored | Scripted)
        .Field("playOnStart", &Cutscene::playOnStart, Stored | Scripted)
        .Field("shots", &Cutscene::shots, Stored)
        .Field("finished", &Cutscene::finished, Stored | Scripted)
        .Property("runningTime", &Cutscene::RunningTime, &Cutscene::SetRunningTime, Scripted)
        .Property("isPlaying", &Cutscene::IsPlaying, Scripted)
        .Method("Play", &Cutscene::Play, Scripted)
        .Method("Pause", &Cutscene::Pause, Scripted)
        .Method("Stop", &Cutscene::Stop, Scripted);
}

void Cutscene::Play() {
    // Set before the move, so that a Pause called by an event being reversed is not overwritten.
    m_Playing = true;
    if (m_Time >= duration) SetRunningTime(0);
}

void Cutscene::Stop() {
    Pause();
    SetRunningTime(0);
}

void Cutscene::SetRunningTime(float seconds) {
    // A negative time, or one that is not a number, fails the comparison and becomes 0.
    MoveTo(seconds > 0 ? std::min(seconds, duration) : 0, false);
}

void Cutscene::OnEnable() {
    Application::On(Phase::Animation).Connect(this, [this] { Advance(); });
}

void Cutscene::Start() {
    if (playOnStart) Play();
}

void Cutscene::OnDisable() {
    Application::On(Phase::Animation).Disconnect(this);
}

void Cutscene::Advance() {
    if (!m_Playing) return;
    const float time = m_Time + Time::Delta();
    if (!MoveTo(std::min(time, duration), true) || time < duration) return;

    if (loop && duration > 0) {
        // With a duration of 10 and a time of 10.3, events up to 10 have fired by now. Going to 0
        // reverses them, so that they can fire again in the next round.
        if (MoveTo(0, false)) MoveTo(Repeat(time, duration), true);
    } else {
        m_Playing = false;
        finished.Fire();
    }
}

bool Cutscene::MoveTo(float time, bool firesAtTime) {
    const uint64_t move = ++m_Moves;
    // Seeking to 2 leaves an event at 2 waiting, or reverses it if it had fired; playback that
    // arrives at 2 triggers it.
    const auto isDue = [&](const CutsceneEvent& event) {
        return firesAtTime ? event.fireTime <= time : event.fireTime < time;
    };
    const auto fire = [&](CutsceneEvent& event, bool forwards) {
        RunLogged([&] { event.Fire(forwards); }, event.Place());
        return IsAlive() && move == m_Moves;
    };
    m_Time = time;
    Pose();
    if (!IsAlive() || move != m_Moves) return false;

    while (!m_Fired.empty() && !(m_Fired.back() && isDue(*m_Fired.back()))) {
        // Leaves the list before its Reverse runs, so that a move made from there does not undo it
        // again.
        const Ref<CutsceneEvent> undone = std::move(m_Fired.back());
        m_Fired.pop_back();
        if (undone && !fire(*undone, false)) return false;
    }

    ScratchList<CutsceneEvent*> events;
    Owner().CollectInChildren<CutsceneEvent>(events, Inactive::Skip);
    std::erase_if(events, [&](CutsceneEvent* event) {
        return !event->Enabled() || !isDue(*event) || event->Owner().GetComponentInParent<Cutscene>() != this ||
               std::ranges::any_of(m_Fired, [event](const auto& fired) { return fired == event; });
    });
    std::ranges::stable_sort(events, {}, &CutsceneEvent::fireTime);
    for (CutsceneEvent* event : events) {
        if (!event->IsAlive()) continue;
        // Recorded before it fires, so that a move made from inside its Trigger can reverse it.
        m_Fired.emplace_back(event);
        if (!fire(*event, true)) return false;
    }
    return true;
}

void Cutscene::Pose() {
    for (const Shot& shot : shots) {
        // With shots of one actor at 0 and 4, time 5 samples just the second, 1 second in. A later
        // shot without a clip takes over too, which returns the actor to its rest values.
        const auto takesOver = [&](const Shot& other) {
            return other.actor == shot.actor && other.start > shot.start && other.start <= m_Time;
        };
        if (!shot.actor || !shot.clip || shot.start > m_Time || std::ranges::any_of(shots, takesOver)) continue;
        m_Mixers[shot.actor].Add(*shot.actor, *shot.clip, shot.clip->Wrap(m_Time - shot.start), 1);
    }
    for (auto& [actor, mixer] : m_Mixers) mixer.Apply();
}

}  // namespace noxa
