/*
 * Turns elapsed time into a loop number and an eased progress, and shows that moment. `Advance`
 * runs the clock through the delay and calls `Seek`, which begins the timeline on first use, calls
 * the virtual `Show`, and completes it at the end. A value timeline passes the progress to its
 * writer, while a sequence turns it into a position and seeks its parts. Since writers and
 * callbacks can restart or kill the timeline, code that calls them compares the run number before
 * it goes on.
 */
#include "engine/tween/timeline.h"

#include <ranges>

namespace noxa {

namespace {

/// Frame times do not add up exactly, and that must not cost a tween a frame.
constexpr double kSlack = 1e-5;

}  // namespace

double Timeline::Duration() const {
    return loops < 0 ? kInfinity : LoopSeconds() * loops;
}

void Timeline::Advance(double seconds) {
    m_Clock += seconds;
    if (m_Clock >= delay) Seek(m_Clock - delay);
}

void Timeline::Seek(double time) {
    const uint32_t run = m_Run;
    const bool atEnd = loops >= 0 && time + kSlack >= Duration();
    // Keeps `onComplete` from running again on each further seek past the end.
    if (atEnd && m_Complete) return;
    m_Complete = atEnd;
    if (!std::exchange(m_Started, true)) {
        Begin();
    } else if (std::exchange(m_Onwards, false)) {
        BeginOnwards();
    }
    if (!IsCurrent(run)) return;

    // At the end the exact loop count replaces the division, so the share is exactly 1, or 0 if
    // the last loop runs backwards. Otherwise, with loops of 0.5 seconds, time 0.6 is 1.2 turns:
    // loop 1, share 0.2, or 0.8 when backwards.
    const double turns = atEnd ? loops : LoopSeconds() > 0 ? time / LoopSeconds() : 0;
    const int loop = atEnd ? loops - 1 : FloorToInt(turns);
    const float share = static_cast<float>(RunsBackwards(loop) ? 1 - (turns - loop) : turns - loop);
    Show(curve ? curve->Evaluate(share * curve->EndTime()) : EaseAt(ease, share), loop);
    if (!atEnd || !IsCurrent(run)) return;

    // Cleared before the callback, so that a restart from inside it stays playing.
    playing = false;
    onComplete();
    if (autoKill && !isPart && IsCurrent(run)) Kill();
}

void Timeline::Restart() {
    playing = true;
    Reset();
}

// `m_Started` stays set, so the start value is not read again. A timeline that never began has
// nothing to rewind and writes nothing.
void Timeline::Reset() {
    ++m_Run;
    m_Clock = 0;
    m_Complete = false;
    m_Onwards = false;
    if (m_Started) Rewind();
}

void Timeline::Continue() {
    ++m_Run;
    m_Clock = 0;
    m_Complete = false;
    // One that never started still has to go through `Begin`, which makes its first writer.
    m_Onwards = m_Started;
}

void Timeline::Kill() {
    ++m_Run;
    m_Killed = true;
    onComplete = {};
}

void ValueTimeline::Begin() {
    m_First = m_Start(false);
    m_Write = m_First;
}

void ValueTimeline::Rewind() {
    m_Write = m_First;
    Show(0, 0);
}

void ValueTimeline::Show(float progress, int loop) {
    // In loop 2 at progress 0.5 an incremental writer gets 2.5, which takes a move from 0 to 10 on
    // to 25. An interval has no writer.
    if (m_Write) m_Write(loopType == LoopType::Incremental ? progress + loop : progress);
}

void ValueTimeline::Release() {
    Kill();
    m_Start = {};
    m_First = {};
    m_Write = {};
}

// The delay is folded into the start, because a sequence seeks its parts and never advances them.
// After a part of 2 seconds, appending one of 1 second with a delay of 0.5 starts it at 2.5 and
// ends the sequence at 3.5; a part joined next starts at 2 plus its own delay. Endless parts are
// cut to one loop, which keeps the length finite.
void SequenceTimeline::Add(std::shared_ptr<Timeline> part, bool besideLast) {
    part->isPart = true;
    part->loops = std::max(part->loops, 1);
    if (!besideLast) m_LastAppend = m_Seconds;
    const double start = m_LastAppend + part->delay;
    m_Seconds = std::max(m_Seconds, start + part->Duration());
    m_Parts.push_back({std::move(part), start});
}

void SequenceTimeline::Release() {
    Kill();
    for (const Part& part : std::exchange(m_Parts, {})) part.timeline->Release();
}

bool SequenceTimeline::HasLostTarget() const {
    return Timeline::HasLostTarget() ||
           std::ranges::any_of(m_Parts, [](const Part& part) { return part.timeline->HasLostTarget(); });
}

void SequenceTimeline::Show(float progress, int loop) {
    const uint32_t run = Run();
    // A loop that has ended is played out, so that none of its callbacks is lost. Of very many, the last few will do.
    constexpr int kMostLoopsAtOnce = 100;
    for (m_Loop = std::max(m_Loop, loop - kMostLoopsAtOnce); m_Loop < loop; ++m_Loop) {
        MoveTo(RunsBackwards(m_Loop) ? 0 : m_Seconds);
        if (!IsCurrent(run)) return;
        // A yoyo does neither: its next loop travels back from where this one stopped.
        if (loopType == LoopType::Restart) RewindParts();
        if (loopType == LoopType::Incremental) ContinueParts();
        if (!IsCurrent(run)) return;
    }
    m_Loop = loop;
    MoveTo(progress * m_Seconds);
}

void SequenceTimeline::Rewind() {
    m_Loop = 0;
    RewindParts();
}

void SequenceTimeline::BeginOnwards() {
    m_Loop = 0;
    ContinueParts();
}

void SequenceTimeline::ContinueParts() {
    m_Position = 0;
    for (const Part& part : m_Parts) part.timeline->Continue();
}

void SequenceTimeline::RewindParts() {
    m_Position = 0;
    // Backwards, so that where several parts write one value, the start value of the earliest is
    // written last.
    for (const Part& part : std::views::reverse(m_Parts)) {
        if (IsAlive()) part.timeline->Reset();
    }
}

void SequenceTimeline::MoveTo(double position) {
    const uint32_t run = Run();
    const double from = std::exchange(m_Position, position);
    const bool forwards = position >= from;
    // In the direction of travel, so that of two parts that write one value the present one has the last word.
    for (size_t i = 0; i < m_Parts.size() && IsCurrent(run); ++i) {
        const Part& part = m_Parts[forwards ? i : m_Parts.size() - 1 - i];
        // Parts not yet reached are left alone, so their start values are read only when their
        // turn comes. Going from 1.5 back to 0.5 resets a part that starts at 1, which lets it
        // complete again later.
        if (position + kSlack >= part.start) {
            part.timeline->Seek(std::max(position - part.start, 0.0));
        } else if (from + kSlack >= part.start) {
            part.timeline->Reset();
        }
    }
}

}  // namespace noxa
