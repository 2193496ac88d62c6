#pragma once

#include <cstdint>

#include "engine/math/vector.h"

namespace noxa {

/// A random sequence that is the same for a seed on every machine.
class Random {
public:
    static void Describe(TypeBuilder<Random>& type);

    /// The game's sequence, which the application seeds. Main thread only.
    static Random& Shared();

    explicit Random(uint64_t seed = 0) : m_State(seed) {}

    uint32_t NextBits();
    /// 0 to 1, both included.
    float Next();
    /// `max` is excluded, unless it equals `min`.
    int Range(int min, int max);
    /// `max` is included.
    float Range(float min, float max) { return min + (max - min) * Next(); }
    Vector3 OnUnitSphere();

private:
    uint64_t m_State;
};

}  // namespace noxa
