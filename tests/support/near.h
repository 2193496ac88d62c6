/*
 * Builds a matcher that checks each coordinate by itself, so the tolerance spans a box around the
 * point and not a sphere.
 */
#pragma once

#include <gmock/gmock.h>

#include "engine/math/vector.h"

namespace noxa::test {

/// Matches a point within `tolerance` of another.
inline testing::Matcher<Vector3> IsAt(Vector3 point, float tolerance = 1e-3f) {
    using testing::Field, testing::FloatNear;
    // By default a point that is off by 0.0009 on all three axes matches, though it lies about
    // 0.0016 away.
    return testing::AllOf(Field("x", &Vector3::x, FloatNear(point.x, tolerance)),
                          Field("y", &Vector3::y, FloatNear(point.y, tolerance)),
                          Field("z", &Vector3::z, FloatNear(point.z, tolerance)));
}

}  // namespace noxa::test
