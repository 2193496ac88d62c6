#include "engine/core/text.h"
#include "engine/core/time.h"
#include "engine/math/random.h"
#include "engine/os/regex.h"
#include "engine/os/web/url.h"
#include "framework/util/util.h"

namespace noxa {
namespace {

/// The scripts' own scratch text; the host has no use for it.
std::string outputText;

[[noreturn]] void ThrowNotA(std::string_view what, const Value& value) {
    throw Error(Format("\"{0}\" is not {1}", value.ToString(), what));
}

double NumberOf(const Value& value) {
    if (value.IsNumeric()) return FromValue<double>(value);
    if (value.IsNil() || value.Peek<bool>()) return value.IsTruthy();
    const std::string* digits = value.Peek<std::string>();
    const auto number = digits ? text::ParseDouble(*digits) : std::nullopt;
    if (!number) ThrowNotA("a number", value);
    return *number;
}

std::optional<int64_t> IntegerOf(const Value& value) {
    if (const auto* digits = value.Peek<std::string>()) return text::ParseInt64(*digits);
    if (const auto* whole = value.Peek<int64_t>()) return *whole;
    if (const auto* whole = value.Peek<uint64_t>()) {
        return std::in_range<int64_t>(*whole) ? std::optional<int64_t>(*whole) : std::nullopt;
    }
    const double rounded = std::nearbyint(NumberOf(value));
    return rounded >= -0x1p63 && rounded < 0x1p63 ? std::optional(static_cast<int64_t>(rounded)) : std::nullopt;
}

}  // namespace

void Util::DescribeText(TypeBuilder<Util>& type) {
    using Part = std::string_view;
    type.Static(
            "StringConcat", [](Part a, Part b, Part c, Part d, Part e) { return StringConcat(a, b, c, d, e); },
            Scripted)
        .Defaults("", "", "")
        .Static("Int", &Int, Scripted)
        .Static("Long", &Long, Scripted)
        .Static("Float", &Float, Scripted)
        .Static(
            "Random", [](int min, int max) { return Random::Shared().Range(min, max); }, Scripted)
        .Static(
            "Random", [](float min, float max) { return Random::Shared().Range(min, max); }, Scripted)
        .Static("Uid", &Uid, Scripted)
        .Static("GetTime", &GetTime, Scripted)
        .Static(
            "GetSystemTimeStamp", [] { return 0.0; }, Scripted)
        .Static("Encode", &Encode, Scripted)
        .Static("Decode", &Decode, Scripted)
        .Static("IsNumeric", &IsNumeric, Scripted)
        .Static("IsNumber", &IsNumber, Scripted)
        .Static("IntToPowerOfTwo", &IntToPowerOfTwo, Scripted)
        .Static("PCURLEncode", &PCURLEncode, Scripted)
        .Static("Log", &Log, Scripted)
        .Static("LogWarning", &LogWarning, Scripted)
        .Static("LogError", &LogError, Scripted)
        .StaticField("_outputSb", &outputText, Scripted);
}

int Util::Int(const Value& value) {
    const auto number = IntegerOf(value);
    if (!number || !std::in_range<int>(*number)) ThrowNotA("a 32-bit integer", value);
    return static_cast<int>(*number);
}

int64_t Util::Long(const Value& value) {
    const auto number = IntegerOf(value);
    if (!number) ThrowNotA("a 64-bit integer", value);
    return *number;
}

float Util::Float(const Value& value) {
    const double single = static_cast<float>(NumberOf(value));
    return static_cast<float>(std::nearbyint(single * 100) / 100);
}

std::string Util::Uid(std::string_view text) {
    return std::string(text.substr(text.rfind('_') + 1));
}

int64_t Util::GetTime() {
    return std::chrono::floor<std::chrono::milliseconds>(DateTime::clock::now().time_since_epoch()).count();
}

std::string Util::Encode(std::string_view text) {
    return ToBase64(AsBytes(text));
}

std::string Util::Decode(std::string_view text) {
    const auto bytes = FromBase64(text);
    if (!bytes) throw Error("The text is not Base64");
    return std::string(AsText(*bytes));
}

bool Util::IsNumeric(std::string_view text) {
    static const Regex kOtherCharacter(R"(\P{N})");
    // Through Decode, so that a broken byte is a character like any other.
    return !text.empty() && !kOtherCharacter.IsMatch(text::Encode(text::Decode(text)));
}

bool Util::IsNumber(std::string_view text) {
    return text.find_first_not_of("0123456789") == std::string_view::npos;
}

int Util::IntToPowerOfTwo(int value) {
    return static_cast<int>(std::bit_ceil(static_cast<unsigned>(std::clamp(value, 1, 1 << 30))));
}

std::string Util::PCURLEncode(std::string_view text) {
    return text::ToUpper(EscapeUrl(text));
}

}  // namespace noxa
