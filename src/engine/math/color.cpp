/*
 * Converts colours between text, bytes, and linear and gamma values, and describes both colour
 * types to the reflection system. Text from content passes through `ParseColor`, which turns a
 * failed `Color::FromHtml` into an error; `Color32` takes the same route and then rounds to bytes.
 * `ToHtml` goes the other way, with `Color32::From` doing the clamping and rounding.
 */
#include "engine/math/color.h"

#include <charconv>

#include "engine/core/format.h"
#include "engine/core/text.h"
#include "engine/reflect/type_builder.h"

namespace noxa {
namespace {

// Names must be in lower case, because `FromHtml` lowers its input before comparing. Each value
// must start with "#", so that the nested call reads digits and does not search the names again.
constexpr std::pair<std::string_view, std::string_view> kNamedColors[] = {
    {"aqua", "#0FF"},      {"black", "#000"},         {"blue", "#00F"},    {"brown", "#A52A2A"},  {"clear", "#0000"},
    {"cyan", "#0FF"},      {"darkblue", "#0000A0"},   {"fuchsia", "#F0F"}, {"gray", "#808080"},   {"green", "#008000"},
    {"grey", "#808080"},   {"lightblue", "#ADD8E6"},  {"lime", "#0F0"},    {"magenta", "#F0F"},   {"maroon", "#800000"},
    {"navy", "#000080"},   {"olive", "#808000"},      {"orange", "#FFA500"}, {"purple", "#800080"}, {"red", "#F00"},
    {"silver", "#C0C0C0"}, {"teal", "#008080"},       {"white", "#FFF"},   {"yellow", "#FF0"}};

Color ParseColor(std::string_view text) {
    if (const auto color = Color::FromHtml(text)) return *color;
    throw Error(Format("\"{0}\" is not a colour", text));
}

}  // namespace

// The sRGB curve: a straight line near black and a power above it. Negative values stay on the
// line, so `std::pow` never gets a negative base.
float GammaToLinear(float value) {
    return value <= 0.04045f ? value / 12.92f : std::pow((value + 0.055f) / 1.055f, 2.4f);
}

// Inverse of `GammaToLinear`; the threshold is the same point seen from the other side, 0.04045 /
// 12.92 = 0.0031308.
float LinearToGamma(float value) {
    return value <= 0.0031308f ? value * 12.92f : 1.055f * std::pow(value, 1 / 2.4f) - 0.055f;
}

// Scripts get several `__mul` entries, told apart by their argument types, so a number may stand
// on either side. Their `__eq` compares approximately, whereas `operator==` in C++ is exact.
void Color::Describe(TypeBuilder<Color>& type) {
    type.ByValue()
        .FromText(&ParseColor)
        .Field("r", &Color::r, Stored | Scripted)
        .Field("g", &Color::g, Stored | Scripted)
        .Field("b", &Color::b, Stored | Scripted)
        .Field("a", &Color::a, Stored | Scripted)
        .Constructor<float, float, float, float>()
        .Defaults(0.f, 0.f, 0.f, 1.f)
        .Constant("white", white)
        .Constant("black", black)
        .Constant("clear", clear)
        .Constant("red", Color{1, 0, 0})
        .Constant("green", Color{0, 1, 0})
        .Constant("blue", Color{0, 0, 1})
        .Property("linear", &Color::Linear, Scripted)
        .Property("gamma", &Color::Gamma, Scripted)
        .Static("FromHtml", &FromHtml, Scripted)
        .Method("ToHtml", &Color::ToHtml, Scripted)
        .Static("Lerp", [](Color a, Color b, float t) { return Lerp(a, b, t); }, Scripted)
        .Static("__add", [](Color a, Color b) { return a + b; }, Scripted)
        .Static("__sub", [](Color a, Color b) { return a - b; }, Scripted)
        .Static("__mul", [](Color a, Color b) { return a * b; }, Scripted)
        .Static("__mul", [](Color a, float k) { return a * k; }, Scripted)
        .Static("__mul", [](float k, Color a) { return a * k; }, Scripted)
        .Static("__div", [](Color a, float k) { return a / k; }, Scripted)
        .Static("__eq", [](Color a, Color b) { return Approximately(a.ToVector(), b.ToVector()); }, Scripted)
        .Method("ToString", [](Color c) { return Format("RGBA({0}, {1}, {2}, {3})", c.r, c.g, c.b, c.a); }, Scripted);
}

std::optional<Color> Color::FromHtml(std::string_view text) {
    if (!text.starts_with('#')) {
        const std::string name = text::ToLower(text);
        for (const auto& [known, digits] : kNamedColors) {
            if (known == name) return FromHtml(digits);
        }
        return std::nullopt;
    }
    text.remove_prefix(1);
    if (text.size() != 3 && text.size() != 4 && text.size() != 6 && text.size() != 8) return std::nullopt;

    // Three or four digits are one per channel, six or eight are two.
    const size_t width = text.size() > 4 ? 2 : 1;
    // Starts every channel at 1, so a text without alpha digits is opaque.
    Vector4 channels(1);
    for (int i = 0; !text.empty(); ++i, text.remove_prefix(width)) {
        unsigned value = 0;
        // The parse must end exactly after the channel's digits, so "1G" fails although its first
        // digit is valid.
        if (std::from_chars(text.data(), text.data() + width, value, 16).ptr != text.data() + width) return std::nullopt;
        // One digit is divided by 15, which equals writing it twice: 8 / 15 is the same as 0x88 /
        // 255.
        channels[i] = value / (width == 2 ? 255.f : 15.f);
    }
    return FromVector(channels);
}

// `Color{1, 0.5f, 0, 1}` gives "FF8000FF", as 127.5 rounds to 128. There is no leading "#", which
// `FromHtml` needs to read digits.
std::string Color::ToHtml() const {
    const Color32 bytes = Color32::From(*this);
    return Format("{0:X2}{1:X2}{2:X2}{3:X2}", bytes.r, bytes.g, bytes.b, bytes.a);
}

// Alpha is not on the gamma curve and passes unchanged, here and in `Gamma`.
Color Color::Linear() const {
    return {GammaToLinear(r), GammaToLinear(g), GammaToLinear(b), a};
}

Color Color::Gamma() const {
    return {LinearToGamma(r), LinearToGamma(g), LinearToGamma(b), a};
}

void Color32::Describe(TypeBuilder<Color32>& type) {
    type.ByValue()
        .FromText([](std::string_view text) { return From(ParseColor(text)); })
        .Field("r", &Color32::r, Stored | Scripted)
        .Field("g", &Color32::g, Stored | Scripted)
        .Field("b", &Color32::b, Stored | Scripted)
        .Field("a", &Color32::a, Stored | Scripted)
        .Constructor<uint8_t, uint8_t, uint8_t, uint8_t>()
        .Static("From", &From, Scripted)
        .Method("ToColor", &Color32::ToColor, Scripted);
}

Color32 Color32::From(Color color) {
    // Clamping has to come before the cast: 1.5 would give 382, which wraps to 126 in a byte
    // instead of stopping at 255.
    const auto byte = [](float channel) { return static_cast<uint8_t>(RoundToInt(Clamp01(channel) * 255)); };
    return {byte(color.r), byte(color.g), byte(color.b), byte(color.a)};
}

}  // namespace noxa
