#pragma once

#include "engine/math/vector.h"

namespace noxa {

/// The rotation that faces a direction without looking up or down.
inline Quaternion LevelHeading(Vector3 direction) {
    return LookRotation({direction.x, 0, direction.z});
}

}  // namespace noxa
