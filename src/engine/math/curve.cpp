/*
 * Evaluates animation curves and colour gradients from lists of keys, and describes their types to
 * the reflection system. Both rest on `Sample`, which finds the two keys around a time and leaves
 * the blending to a function it is given: `Hermite` for curves, `Lerp` for gradients. `Sample`
 * needs at least one key and keys in order of time, so the `Evaluate` methods deal with empty
 * lists first and `AddKey` inserts in order.
 */
#include "engine/math/curve.h"

#include "engine/reflect/type_builder.h"

namespace noxa {
namespace {

/// Interpolates between the two keys around `time`, and holds the first and the last outside them.
template <class Key, class Between>
auto Sample(const std::vector<Key>& keys, float time, Between between) {
    // Finds the first key later than `time`. A time right on a key therefore starts at that key,
    // and of several keys at one time the last counts. The pair used below always differs in time,
    // so `InverseLerp` has a span to divide by.
    const auto after = std::ranges::upper_bound(keys, time, {}, &Key::time);
    if (after == keys.begin()) return between(keys.front(), keys.front(), 0.f);
    if (after == keys.end()) return between(keys.back(), keys.back(), 0.f);
    return between(after[-1], *after, InverseLerp(after[-1].time, after->time, time));
}

float Hermite(const Keyframe& from, const Keyframe& to, float t) {
    // Makes a step: the earlier value holds until the next key. Returning here also keeps an
    // infinite tangent from being multiplied by a zero span, which would give NaN when `Sample`
    // passes the same key twice.
    if (std::isinf(from.outTangent) || std::isinf(to.inTangent)) return from.value;
    const float span = to.time - from.time;
    const float rest = 1 - t;
    // A smooth step between the values plus the pull of the tangents, which are slopes per unit of
    // time and hence scaled by `span`. From 0 to 4 over 2 units with both slopes 2, t = 0.25 gives
    // 0.625 + 0.375 = 1, a straight line.
    return LerpUnclamped(from.value, to.value, t * t * (3 - 2 * t)) +
           span * t * rest * (from.outTangent * rest - to.inTangent * t);
}

}  // namespace

void Keyframe::Describe(TypeBuilder<Keyframe>& type) {
    type.ByValue()
        .Field("time", &Keyframe::time, Stored | Scripted)
        .Field("value", &Keyframe::value, Stored | Scripted)
        .Field("inTangent", &Keyframe::inTangent, Stored | Scripted)
        .Field("outTangent", &Keyframe::outTangent, Stored | Scripted)
        .Constructor<float, float, float, float>()
        .Defaults(0.f, 0.f);
}

void Describe(TypeBuilder<WrapMode>& type) {
    type.Constant("Clamp", WrapMode::Clamp).Constant("Loop", WrapMode::Loop).Constant("PingPong", WrapMode::PingPong);
}

void AnimationCurve::Describe(TypeBuilder<AnimationCurve>& type) {
    type.Field("keys", &AnimationCurve::keys, Stored | Scripted)
        .Field("preWrapMode", &AnimationCurve::preWrapMode, Stored | Scripted)
        .Field("postWrapMode", &AnimationCurve::postWrapMode, Stored | Scripted)
        .Constructor<>()
        .Static("Linear", &Linear, Scripted)
        .Static("EaseInOut", &EaseInOut, Scripted)
        .Method("Evaluate", &AnimationCurve::Evaluate, Scripted)
        .Method("AddKey", &AnimationCurve::AddKey, Scripted);
}

AnimationCurve AnimationCurve::Linear(float startTime, float startValue, float endTime, float endValue) {
    // Two keys at the same time have no slope; 0 avoids the division by zero.
    const float slope = endTime == startTime ? 0 : (endValue - startValue) / (endTime - startTime);
    return {{{startTime, startValue, 0, slope}, {endTime, endValue, slope, 0}}};
}

// Tangents stay 0, which leaves only the smooth step: a quarter of the way in time is 0.15625 of
// the way in value.
AnimationCurve AnimationCurve::EaseInOut(float startTime, float startValue, float endTime, float endValue) {
    return {{{startTime, startValue}, {endTime, endValue}}};
}

float AnimationCurve::Evaluate(float time) const {
    if (keys.empty()) return 0;
    const float start = keys.front().time;
    const float length = EndTime() - start;
    // Times within the keys, both ends included, are never wrapped.
    const WrapMode mode = time < start ? preWrapMode : time > EndTime() ? postWrapMode : WrapMode::Clamp;
    // With a single key, or all keys at one time, there is no length to wrap by, and `Sample`
    // holds the end values instead. With keys from 1 to 3, a loop takes 3.5 to 1.5.
    if (mode != WrapMode::Clamp && length > 0) {
        time = start + (mode == WrapMode::Loop ? Repeat : PingPong)(time - start, length);
    }
    return Sample(keys, time, Hermite);
}

void AnimationCurve::AddKey(Keyframe key) {
    // A key at a time already taken goes behind the existing one, and so is the one `Sample` uses
    // at that time.
    keys.insert(std::ranges::upper_bound(keys, key.time, {}, &Keyframe::time), key);
}

void Gradient::ColorKey::Describe(TypeBuilder<ColorKey>& type) {
    type.ByValue().Field("time", &ColorKey::time, Stored | Scripted).Field("color", &ColorKey::color, Stored | Scripted);
}

void Gradient::AlphaKey::Describe(TypeBuilder<AlphaKey>& type) {
    type.ByValue().Field("time", &AlphaKey::time, Stored | Scripted).Field("alpha", &AlphaKey::alpha, Stored | Scripted);
}

void Gradient::Describe(TypeBuilder<Gradient>& type) {
    type.Field("colorKeys", &Gradient::colorKeys, Stored | Scripted)
        .Field("alphaKeys", &Gradient::alphaKeys, Stored | Scripted)
        .Method("Evaluate", &Gradient::Evaluate, Scripted);
}

Color Gradient::Evaluate(float time) const {
    const auto mixColor = [](const ColorKey& a, const ColorKey& b, float t) { return Lerp(a.color, b.color, t); };
    const auto mixAlpha = [](const AlphaKey& a, const AlphaKey& b, float t) { return Lerp(a.alpha, b.alpha, t); };
    const Color color = colorKeys.empty() ? Color::white : Sample(colorKeys, time, mixColor);
    // Opacity comes from the alpha keys alone, or is 1 without them; the alpha of a colour key is
    // replaced.
    return color.WithAlpha(alphaKeys.empty() ? 1 : Sample(alphaKeys, time, mixAlpha));
}

}  // namespace noxa
