/*
 * Gives the particle system one kind of number and one kind of colour that can be fixed, follow
 * time, or lie between two bounds. The mode decides which fields Evaluate reads. The upper-bound
 * fields double as the single value. Short text goes through ParseRange, which sets the mode by
 * the constructor it calls.
 */
#include "engine/particles/min_max.h"

#include "engine/core/error.h"
#include "engine/core/format.h"
#include "engine/core/text.h"
#include "engine/reflect/type_builder.h"

namespace noxa {
namespace {

/// Reads "value" or "least..most".
template <class MinMax>
MinMax ParseRange(std::string_view range, auto parse) {
    // Both halves are trimmed, so "1 .. 3" reads like "1..3", and a half that does not parse is
    // reported with the whole text.
    const auto read = [&](std::string_view part) {
        const auto value = parse(text::Trim(part));
        if (!value) throw Error(Format("\"{0}\" is neither a value nor a range", range));
        return *value;
    };
    const size_t dots = range.find("..");
    // "1..3" splits at the first pair of dots and gets the two-bound constructor; "2" has none and
    // gets the single-value one.
    return dots == range.npos ? MinMax(read(range)) : MinMax(read(range.substr(0, dots)), read(range.substr(dots + 2)));
}

}  // namespace

void Describe(TypeBuilder<MinMaxCurve::Mode>& type) {
    using enum MinMaxCurve::Mode;
    type.Constant("Constant", Constant).Constant("Curve", Curve);
    type.Constant("TwoCurves", TwoCurves).Constant("TwoConstants", TwoConstants);
}

void MinMaxCurve::Describe(TypeBuilder<MinMaxCurve>& type) {
    // The names constant and curveMultiplier also reach constantMax. They are scripted but not
    // stored, so the number is saved once.
    type.Constructor<float>()
        .Constructor<float, float>()
        .Field("mode", &MinMaxCurve::mode, Stored | Scripted)
        .Field("constantMin", &MinMaxCurve::constantMin, Stored | Scripted)
        .Field("constantMax", &MinMaxCurve::constantMax, Stored | Scripted)
        .Field("constant", &MinMaxCurve::constantMax, Scripted)
        .Field("curveMultiplier", &MinMaxCurve::constantMax, Scripted)
        .Field("curveMin", &MinMaxCurve::curveMin, Stored | Scripted)
        .Field("curveMax", &MinMaxCurve::curveMax, Stored | Scripted)
        .FromText([](std::string_view range) { return ParseRange<MinMaxCurve>(range, &text::ParseFloat); });
}

float MinMaxCurve::Evaluate(float time, float random) const {
    switch (mode) {
        // constantMax starts at 0, so a curve yields 0 until its multiplier is set.
        case Mode::Curve: return curveMax.Evaluate(time) * constantMax;
        // Curves at 1 and 3, a random 0.5 and a multiplier of 2 give 4.
        case Mode::TwoCurves: return Lerp(curveMin.Evaluate(time), curveMax.Evaluate(time), random) * constantMax;
        case Mode::TwoConstants: return Lerp(constantMin, constantMax, random);
        default: return constantMax;
    }
}

void Describe(TypeBuilder<MinMaxGradient::Mode>& type) {
    using Mode = MinMaxGradient::Mode;
    type.Constant("Color", Mode::Color).Constant("Gradient", Mode::Gradient);
    type.Constant("TwoColors", Mode::TwoColors).Constant("TwoGradients", Mode::TwoGradients);
}

void MinMaxGradient::Describe(TypeBuilder<MinMaxGradient>& type) {
    type.Constructor<Color>()
        .Constructor<Color, Color>()
        .Field("mode", &MinMaxGradient::mode, Stored | Scripted)
        .Field("colorMin", &MinMaxGradient::colorMin, Stored | Scripted)
        .Field("colorMax", &MinMaxGradient::colorMax, Stored | Scripted)
        .Field("color", &MinMaxGradient::colorMax, Scripted)
        .Field("gradientMin", &MinMaxGradient::gradientMin, Stored | Scripted)
        .Field("gradientMax", &MinMaxGradient::gradientMax, Stored | Scripted)
        .FromText([](std::string_view range) { return ParseRange<MinMaxGradient>(range, &Color::FromHtml); });
}

Color MinMaxGradient::Evaluate(float time, float random) const {
    // Gradients have no multiplier: colorMax plays no part in the two gradient modes.
    switch (mode) {
        case Mode::Gradient: return gradientMax.Evaluate(time);
        case Mode::TwoGradients: return Lerp(gradientMin.Evaluate(time), gradientMax.Evaluate(time), random);
        case Mode::TwoColors: return Lerp(colorMin, colorMax, random);
        default: return colorMax;
    }
}

}  // namespace noxa
