/*
 * Holds the running timelines and moves them on once in each tween phase. `Step` advances those
 * that stand alone, then drops the parts, which their sequences own, and passes the dead to
 * `Retire`. That releases their functions and, when recycling is on, may keep the emptied objects
 * as spares for `NewValue` and `NewSequence`. Callbacks can add timelines during a step, but
 * removal waits until the pass is over.
 */
#include "engine/tween/tween_system.h"

#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/scene/application.h"
#include "engine/tween/timeline.h"

namespace noxa {

namespace {

constexpr int kMostToReserve = 100'000;

/// A spare made new in place, or a new one.
template <class T, class... Args>
std::shared_ptr<T> Reuse(std::vector<std::shared_ptr<T>>& spares, Args&&... args) {
    if (spares.empty()) return std::make_shared<T>(std::forward<Args>(args)...);
    std::shared_ptr<T> timeline = std::move(spares.back());
    spares.pop_back();
    // Rebuilding in place keeps the allocation and its reference count block. The spare must have
    // no other owner, which `Retire` checks before keeping it.
    std::destroy_at(timeline.get());
    std::construct_at(timeline.get(), std::forward<Args>(args)...);
    return timeline;
}

template <class T>
void Keep(std::vector<std::shared_ptr<T>>& spares, const std::shared_ptr<Timeline>& timeline, size_t capacity) {
    // The capacity limits the spares kept, not the tweens that may run; at 0 none are kept.
    if (spares.size() >= capacity) return;
    // `Retire` offers each timeline to both lists, and the cast lets it into the one of its own
    // type.
    if (auto typed = std::dynamic_pointer_cast<T>(timeline)) spares.push_back(std::move(typed));
}

}  // namespace

TweenSystem::TweenSystem() {
    Application::On(Phase::Tweens).Connect([this] { Step(); });
}

TweenSystem::~TweenSystem() {
    // A tween's callback may hold its own handle.
    for (const auto& timeline : m_Timelines) timeline->Release();
}

void TweenSystem::SetOptions(const TweenOptions& options) {
    m_Options = options;
    if (!options.recycle) {
        m_SpareValues.clear();
        m_SpareSequences.clear();
    }
}

// The limits are stored even with recycling off, so they apply if it is turned on later. Lowering
// them does not discard spares already held.
void TweenSystem::SetCapacity(int tweens, int sequences) {
    m_ValueCapacity = Clamp(tweens, 0, kMostToReserve);
    m_SequenceCapacity = Clamp(sequences, 0, kMostToReserve);
    m_Timelines.reserve(m_ValueCapacity + m_SequenceCapacity);
    if (m_Options.recycle) {
        m_SpareValues.reserve(m_ValueCapacity);
        m_SpareSequences.reserve(m_SequenceCapacity);
    }
}

// A sequence counts as one whatever it contains. Paused tweens count too, as do completed ones
// that were not killed.
int TweenSystem::ActiveCount() const {
    return static_cast<int>(std::ranges::count_if(
        m_Timelines, [](const auto& timeline) { return timeline->IsAlive() && !timeline->isPart; }));
}

std::shared_ptr<Timeline> TweenSystem::NewValue(const Object* target, float seconds,
                                                std::function<Tween::Writer(bool)> start) {
    return Reuse(m_SpareValues, target, seconds, std::move(start));
}

std::shared_ptr<Timeline> TweenSystem::NewSequence(const Object* target) {
    return Reuse(m_SpareSequences, target);
}

void TweenSystem::Step() {
    // The count is taken first, so a tween made by a callback waits for the next step. Such a
    // tween may also make the list reallocate, which is why it is walked by index; the reference
    // below is to the timeline, not to its list entry.
    for (size_t i = 0, count = m_Timelines.size(); i < count; ++i) {
        Timeline& timeline = *m_Timelines[i];
        if (timeline.isPart || !timeline.playing || !timeline.IsAlive()) continue;
        const float seconds = timeline.ignoreTimeScale ? Time::UnscaledDelta() : Time::Delta();
        if (!RunLogged([&] { timeline.Advance(seconds); }, "a tween")) timeline.Kill();
    }
    std::erase_if(m_Timelines, [this](const auto& timeline) {
        // The sequence keeps its parts alive and releases them itself, so they do not pass through
        // `Retire` and never become spares.
        if (timeline->isPart) return true;
        if (timeline->IsAlive()) return false;
        Retire(timeline);
        return true;
    });
}

void TweenSystem::Retire(const std::shared_ptr<Timeline>& timeline) {
    // Not killed means that the target was lost. That is a warning without safe mode unless only
    // errors are logged, and with safe mode a note at the verbose level.
    if (!timeline->WasKilled()) {
        if (!m_Options.safeMode && m_Options.logLevel != TweenLogLevel::ErrorsOnly) {
            Log::Warning("A tween ended because its target was destroyed");
        } else if (m_Options.logLevel == TweenLogLevel::Verbose) {
            Log::Info("A tween ended with its target");
        }
    }
    timeline->Release();
    // Only this list holds it, so no handle can reach what takes its place.
    if (!m_Options.recycle || timeline.use_count() != 1) return;
    Keep(m_SpareValues, timeline, m_ValueCapacity);
    Keep(m_SpareSequences, timeline, m_SequenceCapacity);
}

}  // namespace noxa
