/*
 * Draws repeatable numbers from a 64-bit state, with every kind of draw derived from NextBits.
 * Scripts share one sequence, so each draw shifts what later callers get.
 */
#include "engine/math/random.h"

#include "engine/reflect/type_builder.h"

namespace noxa {

void Random::Describe(TypeBuilder<Random>& type) {
    type.StaticProperty("value", [] { return Shared().Next(); }, Scripted)
        .Static("Range", [](float min, float max) { return Shared().Range(min, max); }, Scripted)
        .Static("RangeInt", [](int min, int max) { return Shared().Range(min, max); }, Scripted)
        .Static("Seed", [](uint64_t seed) { Shared() = Random(seed); }, Scripted);
}

Random& Random::Shared() {
    static Random shared;
    return shared;
}

// SplitMix64: every seed is a good one, neighbouring seeds too.
uint32_t Random::NextBits() {
    // The step is odd, so the state passes through all 2^64 values before it repeats.
    uint64_t bits = m_State += 0x9E3779B97F4A7C15;
    bits = (bits ^ bits >> 30) * 0xBF58476D1CE4E5B9;
    bits = (bits ^ bits >> 27) * 0x94D049BB133111EB;
    return static_cast<uint32_t>((bits ^ bits >> 31) >> 32);
}

float Random::Next() {
    // 24 bits fit a float exactly.
    return static_cast<float>(NextBits() >> 8) / 0xFFFFFF;
}

int Random::Range(int min, int max) {
    // Widened first, since the difference of two ints can overflow.
    const uint64_t span = std::abs(int64_t{max} - min);
    const auto offset = static_cast<int64_t>(NextBits() * span >> 32);
    // Crossed bounds count downwards: 5 and 2 give 5, 4 or 3.
    return static_cast<int>(max >= min ? min + offset : min - offset);
}

Vector3 Random::OnUnitSphere() {
    // Equal slices of height cover equal areas of a sphere, so points do not crowd at the poles.
    const float height = Range(-1.f, 1.f);
    const float angle = Range(0.f, 2 * kPi);
    const float radius = std::sqrt(1 - height * height);
    return {radius * std::cos(angle), height, radius * std::sin(angle)};
}

}  // namespace noxa
