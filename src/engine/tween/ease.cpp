/*
 * Turns a time from 0 to 1 into eased progress. Each family supplies an ease-in curve, and
 * `EaseAt` derives the out and in-out forms from it by mirroring and joining. The enumeration,
 * `kFamilies` and the names built in `Describe` are tied by position, three forms to a family, so
 * a change of order in one must be made in the others.
 */
#include "engine/tween/ease.h"

#include "engine/math/scalar.h"
#include "engine/reflect/type_builder.h"

namespace noxa {

namespace {

// Pieces of one parabola that meet at 1: at t = 1 / 2.75 the first arc gives 7.5625 / 7.5625 = 1,
// and the second gives 0.25 + 0.75 = 1.
float Bounce(float t) {
    const auto arc = [t](float peakTime, float peak) { return 7.5625f * (t - peakTime) * (t - peakTime) + peak; };
    if (t < 1 / 2.75f) return arc(0, 0);
    if (t < 2 / 2.75f) return arc(1.5f / 2.75f, 0.75f);
    if (t < 2.5f / 2.75f) return arc(2.25f / 2.75f, 0.9375f);
    return arc(2.625f / 2.75f, 0.984375f);
}

float Spring(float t, float period) {
    return -std::exp2(10 * (t - 1)) * std::sin((t - 1 - period / 4) * 2 * kPi / period);
}

float Overshoot(float t, float amount) {
    return t * t * ((amount + 1) * t - amount);
}

/// Three easings in a row of the enumeration: a curve that eases in, its mirror image, and the two joined.
struct Family {
    std::string_view name;
    float (*in)(float t);
    float (*half)(float t) = in;  ///< What the joined form uses.
};

constexpr Family kFamilies[] = {
    {"Sine", [](float t) { return 1 - std::cos(t * kPi / 2); }},
    {"Quad", [](float t) { return t * t; }},
    {"Cubic", [](float t) { return t * t * t; }},
    {"Quart", [](float t) { return t * t * t * t; }},
    {"Quint", [](float t) { return t * t * t * t * t; }},
    {"Expo", [](float t) { return std::exp2(10 * (t - 1)); }},
    {"Circ", [](float t) { return 1 - std::sqrt(1 - t * t); }},
    {"Elastic", [](float t) { return Spring(t, 0.3f); }, [](float t) { return Spring(t, 0.45f); }},
    {"Back", [](float t) { return Overshoot(t, 1.70158f); }, [](float t) { return Overshoot(t, 2.59491f); }},
    {"Bounce", [](float t) { return 1 - Bounce(1 - t); }},
};
constexpr int kFirstOfFamilies = static_cast<int>(Ease::InSine);

}  // namespace

void Describe(TypeBuilder<Ease>& type) {
    using enum Ease;
    type.Constant("Unset", Unset).Constant("Linear", Linear);
    int number = kFirstOfFamilies;
    for (const Family& family : kFamilies) {
        for (const char* form : {"In", "Out", "InOut"})
            type.Constant(std::string(form).append(family.name), Ease{number++});
    }
    type.Constant("Flash", Flash)
        .Constant("InFlash", InFlash)
        .Constant("OutFlash", OutFlash)
        .Constant("InOutFlash", InOutFlash);
}

float EaseAt(Ease ease, float time) {
    using enum Ease;
    // Settles the ends before any formula runs: `Expo` by itself would give 2^-10 at time 0
    // instead of 0.
    if (time <= 0 || time >= 1) return Clamp01(time);
    if (ease < Linear || ease > InOutFlash) ease = kDefaultEase;
    if (ease == Linear) return time;
    if (ease >= Flash) {
        constexpr Ease legs[] = {Linear, InQuad, OutQuad, InOutQuad};
        // At time 0.4 the ping-pong of 1.2 is 0.8, on the way back. The legs all lie below
        // `Flash`, so this recurses only once.
        return EaseAt(legs[static_cast<int>(ease) - static_cast<int>(Flash)], PingPong(time * 3, 1));
    }
    // `InOutCubic` is 10, so its index is 8: family 2, form 2. At time 0.25 it gives 0.125 / 2 =
    // 0.0625.
    const int index = static_cast<int>(ease) - kFirstOfFamilies;
    const Family& family = kFamilies[index / 3];
    if (index % 3 == 0) return family.in(time);
    if (index % 3 == 1) return 1 - family.in(1 - time);
    return time < 0.5f ? family.half(time * 2) / 2 : 1 - family.half(2 - time * 2) / 2;
}

}  // namespace noxa
