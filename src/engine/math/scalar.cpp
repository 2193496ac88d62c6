/*
 * Holds the scalar helpers that need more than a line, borrowing the vector code for damping.
 */
#include "engine/math/scalar.h"

#include <glm/gtc/noise.hpp>

#include "engine/math/vector.h"

namespace noxa {

int ClosestPowerOfTwo(int value) {
    if (value <= 0) return 0;
    const unsigned lower = std::bit_floor(static_cast<unsigned>(value));
    // For 6, both 4 and 8 are 2 away and 8 wins. From 2^30 up, doubling would not fit an int.
    return static_cast<int>(value - lower < 2 * lower - value || lower == 1u << 30 ? lower : 2 * lower);
}

float SmoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime, float maxSpeed) {
    Vector3 speed(velocity, 0, 0);
    const Vector3 next = SmoothDamp({current, 0, 0}, {target, 0, 0}, speed, smoothTime, deltaTime, maxSpeed);
    velocity = speed.x;
    return next.x;
}

float PerlinNoise(float x, float y) {
    return 0.5f + 0.5f * glm::perlin(Vector2(x, y));
}

}  // namespace noxa
