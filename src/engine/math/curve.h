#pragma once

#include <vector>

#include "engine/math/color.h"

namespace noxa {

/// Content writes it as `[time, value, inTangent, outTangent]`; an infinite tangent makes a step.
struct Keyframe {
    static void Describe(TypeBuilder<Keyframe>& type);

    float time = 0, value = 0, inTangent = 0, outTangent = 0;
};

/// What a curve does outside its keys.
enum class WrapMode { Clamp, Loop, PingPong };
void Describe(TypeBuilder<WrapMode>& type);

/// A cubic curve through keys, which are in order of time.
struct AnimationCurve {
    static void Describe(TypeBuilder<AnimationCurve>& type);

    static AnimationCurve Linear(float startTime, float startValue, float endTime, float endValue);
    static AnimationCurve EaseInOut(float startTime, float startValue, float endTime, float endValue);

    /// 0 without keys.
    float Evaluate(float time) const;
    /// The time of the last key.
    float EndTime() const { return keys.empty() ? 0 : keys.back().time; }
    void AddKey(Keyframe key);

    std::vector<Keyframe> keys;
    WrapMode preWrapMode = WrapMode::Clamp;
    WrapMode postWrapMode = WrapMode::Clamp;
};

/// Colour and opacity over 0 to 1, each with keys of its own in order of time. White where it has none.
struct Gradient {
    struct ColorKey {
        static void Describe(TypeBuilder<ColorKey>& type);
        float time = 0;
        Color color;
    };
    struct AlphaKey {
        static void Describe(TypeBuilder<AlphaKey>& type);
        float time = 0;
        float alpha = 1;
    };

    static void Describe(TypeBuilder<Gradient>& type);

    Color Evaluate(float time) const;

    std::vector<ColorKey> colorKeys;
    std::vector<AlphaKey> alphaKeys;
};

}  // namespace noxa
