#pragma once

#include <span>

namespace noxa {

/// How many loads may still start in this frame. It shrinks while the frame rate is well below its target, and
/// recovers slowly. It is empty until its first refill.
class LoadBudget {
public:
    /// `limits` holds the lowest and the highest adaptive budget, and the fixed one for a scene that is loading.
    /// Outside loading only the first call of a frame counts.
    void Refill(bool isLoading, std::span<const int, 3> limits);

    /// Answers whether a unit was left. A refusal counts as well.
    bool Take() { return m_Left-- > 0; }

private:
    int m_PerFrame = 100;
    long m_Left = 0;
    int m_LastFrame = 0;
    float m_LastTime = 0;
};

}  // namespace noxa
