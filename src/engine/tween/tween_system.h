#pragma once

#include <memory>
#include <vector>

#include "engine/core/service.h"
#include "engine/tween/tween.h"

namespace noxa {

class SequenceTimeline;
class Timeline;
class ValueTimeline;

/// How much the tweens tell the log. A function of a tween that throws is an error at every level.
enum class TweenLogLevel {
    Default,  ///< Warnings and errors.
    Verbose,  ///< Also what they do by themselves, such as ending with their target.
    ErrorsOnly,
};

struct TweenOptions {
    /// Ended tweens that no handle holds any more lend their storage to new ones, up to the capacities.
    bool recycle = false;
    /// A tween whose target is destroyed ends without a word; otherwise it ends with a warning.
    bool safeMode = true;
    TweenLogLevel logLevel = TweenLogLevel::Default;
};

/// Steps the tweens in their phase of the frame, the oldest first. One made during the step waits for the next.
class TweenSystem {
public:
    static TweenSystem& Get() { return Service<TweenSystem>(); }

    TweenSystem();
    ~TweenSystem();

    const TweenOptions& Options() const { return m_Options; }
    void SetOptions(const TweenOptions& options);
    /// Makes room for so many tweens and sequences; more are still taken.
    void SetCapacity(int tweens, int sequences);
    /// Those that have not been killed, without the parts of sequences.
    int ActiveCount() const;

private:
    friend class Tween;

    std::shared_ptr<Timeline> NewValue(const Object* target, float seconds, std::function<Tween::Writer(bool)> start);
    std::shared_ptr<Timeline> NewSequence(const Object* target);
    void Step();
    /// Releases a dead timeline, keeping it for reuse if it may.
    void Retire(const std::shared_ptr<Timeline>& timeline);

    TweenOptions m_Options;
    std::vector<std::shared_ptr<Timeline>> m_Timelines;
    std::vector<std::shared_ptr<ValueTimeline>> m_SpareValues;
    std::vector<std::shared_ptr<SequenceTimeline>> m_SpareSequences;
    size_t m_ValueCapacity = 200;
    size_t m_SequenceCapacity = 50;
};

}  // namespace noxa
