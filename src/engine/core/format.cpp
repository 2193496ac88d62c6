/*
 * Fills text patterns with arguments. FormatWith scans the pattern and hands what lies between
 * braces to FillPlaceholder, which splits it into index, width and style, and pads what ToText
 * returns. ToText sends numbers to NumberText, where a letter with an optional precision picks a
 * standard style and everything else goes to FromPicture. Malformed input ends in an Error.
 */
#include "engine/core/format.h"

#include <fmt/core.h>

#include <utility>

#include "engine/core/error.h"
#include "engine/core/text.h"

namespace noxa {
namespace {

// Bounds what a pattern from a file can make us allocate.
constexpr int kMaxWidth = 1000;

// Being noreturn, it may end functions such as NumberText that have no value left to return.
[[noreturn]] void ThrowBadPattern(std::string_view pattern) {
    throw Error("The format is not valid: " + std::string(pattern));
}

void GroupDigits(std::string& number) {
    const size_t first = number.starts_with('-') ? 1 : 0;
    // Works leftwards from the point, or from the end if there is none: "1234567.89" becomes
    // "1234,567.89", then "1,234,567.89". The sign is not counted, so "-123" gets no comma.
    for (size_t end = std::min(number.find('.'), number.size()); end > first + 3;) number.insert(end -= 3, ",");
}

/// Halves round away from zero, as people expect of a printed number, and zero has no sign.
std::string Fixed(long double number, int decimals) {
    const long double scale = std::pow(10.0L, std::min(decimals, 18));
    // Adding zero turns a negative zero into a plain one: -0.4 without decimals prints "0", not
    // "-0".
    return fmt::format("{:.{}f}", std::round(number * scale) / scale + 0.0L, decimals);
}

// Text before the first and after the last digit mark is copied as it stands. With "#,##0.##",
// 1234.5 is first fixed to "1234.50", loses the optional last zero and is then grouped to
// "1,234.5".
std::string FromPicture(long double number, std::string_view picture) {
    const size_t start = picture.find_first_of("0#");
    // A picture without digit marks is plain text, and the number does not appear.
    if (start == std::string_view::npos) return std::string(picture);
    const size_t end = picture.find_last_of("0#") + 1;
    const std::string_view digits = picture.substr(start, end - start);
    const size_t point = std::min(digits.find('.'), digits.size());
    const std::string_view whole = digits.substr(0, point);
    const std::string_view fraction = digits.substr(std::min(point + 1, digits.size()));
    if (picture.ends_with('%')) number *= 100;

    std::string result = Fixed(std::abs(number), static_cast<int>(fraction.size()));
    // The sign is decided after rounding, so -0.001 in "0.##" prints "0" without a minus.
    const bool negative = number < 0 && result.find_first_of("123456789") != std::string::npos;
    for (size_t i = fraction.size(); i > 0 && fraction[i - 1] == '#' && result.back() == '0'; --i) result.pop_back();
    if (result.back() == '.') result.pop_back();

    // Each '0' before the point demands a digit: "000.0" turns 7.25 into "7.3" and then "007.3".
    // Grouping has to wait until these zeros are in.
    const size_t wanted = std::ranges::count(whole, '0');
    const size_t present = std::min(result.find('.'), result.size());
    if (present < wanted) result.insert(0, wanted - present, '0');
    // Without such a '0' the lone leading zero goes, so 0.5 in "#.##" prints ".5".
    if (wanted == 0 && result.front() == '0') result.erase(0, 1);
    if (text::Contains(whole, ",")) GroupDigits(result);
    return fmt::format("{}{}{}{}", negative ? "-" : "", picture.substr(0, start), result, picture.substr(end));
}

template <class T>
std::string NumberText(T number, std::string_view style, int bytes) {
    if constexpr (std::is_floating_point_v<T>) {
        // These come before the style is looked at, so they print the same in each style.
        if (std::isnan(number)) return "NaN";
        if (std::isinf(number)) return number < 0 ? "-Infinity" : "Infinity";
    }
    if (style.empty()) return fmt::format("{}", number);

    const std::optional<int> precision = text::ParseInt(style.substr(1));
    const bool standard = std::isalpha(static_cast<unsigned char>(style[0])) && (precision || style.size() == 1);
    // Checked before either path, since both the precision and the length of a picture decide how
    // much text is made. An absent precision compares as less than the limit and passes.
    if (style.size() > kMaxWidth || precision > kMaxWidth || (standard && precision && *precision < 0)) {
        ThrowBadPattern(style);
    }
    if (!standard) return FromPicture(number, style);

    const char letter = static_cast<char>(std::toupper(style[0]));
    if (letter == 'G' || letter == 'R') return fmt::format("{}", number);
    if (letter == 'F') return Fixed(number, precision.value_or(2));
    if (letter == 'P') return Fixed(number * 100.0L, precision.value_or(2)) + "%";
    if (letter == 'N') {
        std::string result = Fixed(number, precision.value_or(2));
        GroupDigits(result);
        return result;
    }
    if constexpr (std::is_integral_v<T>) {
        // The precision counts digits only, so a negative number gets one more column for its
        // sign: -5 in "D2" prints "-05".
        if (letter == 'D') return fmt::format("{:0{}}", number, std::max(precision.value_or(1), 1) + (number < 0));
        if (letter == 'X') {
            // Cuts the sign extension back to the argument's own width: an 8-bit -1 arrives as 64
            // set bits and prints "ff".
            const uint64_t bits = static_cast<uint64_t>(number) & (~uint64_t{0} >> (64 - 8 * bytes));
            const std::string digits = fmt::format("{:0{}x}", bits, std::max(precision.value_or(1), 1));
            return style[0] == 'X' ? text::ToUpper(digits) : digits;
        }
    }
    ThrowBadPattern(style);
}

/// `item` is what stands between the braces.
std::string FillPlaceholder(std::string_view item, std::span<const FormatArg> args, std::string_view pattern) {
    const size_t colon = std::min(item.find(':'), item.size());
    // A comma counts as the width mark only before the colon, so the one in "0:#,##0" stays part
    // of the style.
    const size_t comma = std::min(item.find(','), colon);
    const auto index = text::ParseInt(item.substr(0, comma));
    const auto width = comma < colon ? text::ParseInt(item.substr(comma + 1, colon - comma - 1)) : 0;
    if (!index || *index < 0 || !width || *width > kMaxWidth || *width < -kMaxWidth) ThrowBadPattern(pattern);
    // Compares signed with unsigned by value; a negative index has been refused above.
    if (std::cmp_greater_equal(*index, args.size())) {
        throw Error(fmt::format("The format has no argument {}: {}", *index, pattern));
    }

    std::string value = ToText(args[*index], item.substr(std::min(colon + 1, item.size())));
    if (*width == 0) return value;
    // A value longer than the width is kept whole. A positive width aligns right, a negative one
    // left.
    const std::string padding(std::max(0, std::abs(*width) - static_cast<int>(text::Length(value))), ' ');
    return *width > 0 ? padding + value : value + padding;
}

}  // namespace

std::string ToText(const FormatArg& arg, std::string_view style) {
    return std::visit(
        [&]<class T>(T value) -> std::string {
            if constexpr (std::is_same_v<T, bool>) {
                return value ? "True" : "False";
            } else if constexpr (std::is_same_v<T, std::string_view>) {
                return std::string(value);
            } else {
                // Only numbers heed the style; flags and texts ignore it.
                return NumberText(value, style, arg.bytes);
            }
        },
        arg.value);
}

// Filled-in values are appended without being scanned again, so braces within an argument print as
// they are.
std::string FormatWith(std::string_view pattern, std::span<const FormatArg> args) {
    std::string result;
    for (size_t i = 0; i < pattern.size(); ++i) {
        const char c = pattern[i];
        if (c != '{' && c != '}') {
            result += c;
        } else if (i + 1 < pattern.size() && pattern[i + 1] == c) {
            result += pattern[++i];
        } else {
            const size_t close = pattern.find('}', i);
            // A single '}' with no placeholder open is an error, as is a '{' that is never closed.
            if (c == '}' || close == std::string_view::npos) ThrowBadPattern(pattern);
            result += FillPlaceholder(pattern.substr(i + 1, close - i - 1), args, pattern);
            i = close;
        }
    }
    return result;
}

}  // namespace noxa
