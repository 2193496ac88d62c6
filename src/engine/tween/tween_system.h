#pragma once

#include <memory>
#include <vector>

#include "engine/core/service.h"

namespace noxa {

class Timeline;

/// Steps the tweens in their phase of the frame, the oldest first. One made during the step waits for the next.
class TweenSystem {
public:
    static TweenSystem& Get() { return Service<TweenSystem>(); }

    TweenSystem();
    ~TweenSystem();

    /// Makes room for so many tweens and sequences; more are still taken.
    void SetCapacity(int tweens, int sequences);
    /// Those that have not been killed, without the parts of sequences.
    int ActiveCount() const;

private:
    friend class Tween;

    void Step();

    std::vector<std::shared_ptr<Timeline>> m_Timelines;
};

}  // namespace noxa
