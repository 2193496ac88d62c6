#pragma once

#include "engine/math/vector.h"

namespace noxa {

/// Where content sits in a rectangle that is larger than it.
enum class Alignment {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight,
};
void Describe(TypeBuilder<Alignment>& type);

/// The shares of the spare room that lie to the left of the content and above it.
inline Vector2 LeadingShare(Alignment alignment) {
    const int cell = Clamp(static_cast<int>(alignment), 0, 8);
    return Vector2(cell % 3, cell / 3) * 0.5f;
}

}  // namespace noxa
