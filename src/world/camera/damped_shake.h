#pragma once

#include <cmath>

#include "engine/math/scalar.h"

namespace noxa {

/// The share of its amplitude at which a shake stands after so many seconds.
inline float DampedShake(float seconds, float frequency, float damping) {
    return std::cos(seconds * frequency * 2 * kPi) * std::exp(-seconds * damping);
}

}  // namespace noxa
