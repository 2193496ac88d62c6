#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/math/vector.h"

namespace noxa {

/// A colour whose channels may exceed 1. Content writes it as `[r, g, b, a]` or as HTML text.
struct Color {
    static void Describe(TypeBuilder<Color>& type);

    static const Color white, black, clear;

    /// "#RGB", "#RGBA", "#RRGGBB", "#RRGGBBAA" or a common name such as "red".
    static std::optional<Color> FromHtml(std::string_view text);
    static constexpr Color FromVector(Vector4 v) { return {v.x, v.y, v.z, v.w}; }

    /// "RRGGBBAA".
    std::string ToHtml() const;
    constexpr Vector4 ToVector() const { return {r, g, b, a}; }
    constexpr Color WithAlpha(float alpha) const { return {r, g, b, alpha}; }
    Color Linear() const;
    Color Gamma() const;

    bool operator==(const Color&) const = default;
    constexpr Color operator+(Color c) const { return {r + c.r, g + c.g, b + c.b, a + c.a}; }
    constexpr Color operator-(Color c) const { return {r - c.r, g - c.g, b - c.b, a - c.a}; }
    constexpr Color operator*(Color c) const { return {r * c.r, g * c.g, b * c.b, a * c.a}; }
    constexpr Color operator*(float k) const { return {r * k, g * k, b * k, a * k}; }
    constexpr Color operator/(float k) const { return {r / k, g / k, b / k, a / k}; }

    float r = 0, g = 0, b = 0, a = 1;
};

inline constexpr Color Color::white{1, 1, 1, 1};
inline constexpr Color Color::black{0, 0, 0, 1};
inline constexpr Color Color::clear{0, 0, 0, 0};

/// A colour of one byte a channel.
struct Color32 {
    static void Describe(TypeBuilder<Color32>& type);

    /// Clamps, and rounds ties to even.
    static Color32 From(Color color);
    constexpr Color ToColor() const { return {r / 255.f, g / 255.f, b / 255.f, a / 255.f}; }

    bool operator==(const Color32&) const = default;

    uint8_t r = 0, g = 0, b = 0, a = 255;
};

float GammaToLinear(float value);
float LinearToGamma(float value);

}  // namespace noxa
