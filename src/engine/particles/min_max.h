#pragma once

#include "engine/math/color.h"
#include "engine/math/curve.h"

namespace noxa {

// Settings that vary with time, from particle to particle, or both. `Evaluate` takes the time and a random number,
// each 0 to 1. Content gives the plain kinds in short: 2, "1..3", "#F80", "red..yellow".

struct MinMaxCurve {
    enum class Mode { Constant, Curve, TwoCurves, TwoConstants };

    static void Describe(TypeBuilder<MinMaxCurve>& type);

    MinMaxCurve(float constant = 0) : constantMax(constant) {}
    MinMaxCurve(float min, float max) : mode(Mode::TwoConstants), constantMin(min), constantMax(max) {}

    float Evaluate(float time, float random) const;

    Mode mode = Mode::Constant;
    float constantMin = 0;
    /// Also the single constant, and the multiplier of curves: the one number that scales the value in every mode.
    float constantMax = 0;
    AnimationCurve curveMin;
    AnimationCurve curveMax;  ///< Also the single curve.
};
void Describe(TypeBuilder<MinMaxCurve::Mode>& type);

struct MinMaxGradient {
    enum class Mode { Color, Gradient, TwoColors, TwoGradients };

    static void Describe(TypeBuilder<MinMaxGradient>& type);

    MinMaxGradient(Color color = Color::white) : colorMax(color) {}
    MinMaxGradient(Color min, Color max) : mode(Mode::TwoColors), colorMin(min), colorMax(max) {}
    MinMaxGradient(Gradient gradient) : mode(Mode::Gradient), gradientMax(std::move(gradient)) {}

    Color Evaluate(float time, float random) const;

    Mode mode = Mode::Color;
    Color colorMin = Color::white;
    Color colorMax = Color::white;  ///< Also the single colour.
    Gradient gradientMin;
    Gradient gradientMax;  ///< Also the single gradient.
};
void Describe(TypeBuilder<MinMaxGradient::Mode>& type);

}  // namespace noxa
