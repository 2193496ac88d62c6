#pragma once

#include <algorithm>
#include <bit>
#include <cmath>
#include <limits>
#include <numbers>

namespace noxa {

inline constexpr float kPi = std::numbers::pi_v<float>;
inline constexpr float kDegToRad = kPi / 180;
inline constexpr float kRadToDeg = 180 / kPi;
inline constexpr float kInfinity = std::numeric_limits<float>::infinity();

/// Unlike `std::clamp`, defined for crossed bounds: the lower one is tested first.
template <class T>
constexpr T Clamp(T value, std::type_identity_t<T> low, std::type_identity_t<T> high) {
    return value < low ? low : value > high ? high : value;
}
constexpr float Clamp01(float value) {
    return Clamp(value, 0, 1);
}

/// For numbers, vectors and colours.
template <class T>
constexpr T LerpUnclamped(const T& from, const std::type_identity_t<T>& to, float t) {
    static_assert(!std::is_integral_v<T>);
    return from + (to - from) * t;
}
template <class T>
constexpr T Lerp(const T& from, const std::type_identity_t<T>& to, float t) {
    return LerpUnclamped(from, to, Clamp01(t));
}
/// Where `value` lies between two numbers, as 0 to 1; 0 when they are equal.
constexpr float InverseLerp(float from, float to, float value) {
    return from == to ? 0 : Clamp01((value - from) / (to - from));
}

/// Wraps into 0 to `length`.
inline float Repeat(float value, float length) {
    return Clamp(value - std::floor(value / length) * length, 0, length);
}
inline float PingPong(float value, float length) {
    return length - std::abs(Repeat(value, length * 2) - length);
}
/// The shortest turn from one angle to another, in degrees.
inline float DeltaAngle(float from, float to) {
    const float delta = Repeat(to - from, 360);
    return delta > 180 ? delta - 360 : delta;
}
inline float MoveTowards(float from, float to, float maxStep) {
    return std::abs(to - from) <= maxStep ? to : from + (to >= from ? maxStep : -maxStep);
}
inline bool Approximately(float a, float b) {
    return std::abs(b - a) < std::max(1e-6f * std::max(std::abs(a), std::abs(b)), 1e-37f);
}

/// Cuts the fraction off. Defined for every float: it saturates, and not-a-number is 0.
inline int TruncateToInt(double value) {
    return std::isnan(value) ? 0 : static_cast<int>(Clamp(value, -2147483648.0, 2147483647.0));
}
/// Halves round to the even neighbour.
inline int RoundToInt(double value) {
    return TruncateToInt(std::nearbyint(value));
}
// Within the range of `int`, without a call to the library, which the baseline processor needs for rounding.
inline int FloorToInt(double value) {
    if (!(value > -2147483648.0 && value < 2147483647.0)) return TruncateToInt(std::floor(value));
    const int toward0 = static_cast<int>(value);
    return value < toward0 ? toward0 - 1 : toward0;
}
inline int CeilToInt(double value) {
    if (!(value > -2147483648.0 && value < 2147483647.0)) return TruncateToInt(std::ceil(value));
    const int toward0 = static_cast<int>(value);
    return value > toward0 ? toward0 + 1 : toward0;
}

/// A tie goes to the larger power.
int ClosestPowerOfTwo(int value);

/// Eases towards `target` like a critically damped spring; keep `velocity` between calls.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime,
                 float maxSpeed = kInfinity);

/// Smooth noise in about 0 to 1.
float PerlinNoise(float x, float y);

}  // namespace noxa
