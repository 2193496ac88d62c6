#pragma once

#include <array>
#include <concepts>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>

namespace noxa {

/// One argument of `Format`. Refers to a text without copying it.
struct FormatArg {
    FormatArg(bool flag) : value(flag) {}
    FormatArg(float number) : value(number) {}
    FormatArg(double number) : value(number) {}
    FormatArg(const char* text) : value(std::string_view(text ? text : "")) {}
    FormatArg(std::string_view text) : value(text) {}
    FormatArg(const std::string& text) : value(std::string_view(text)) {}
    FormatArg(char) = delete;
    template <std::signed_integral T>
    FormatArg(T number) : value(int64_t{number}), bytes(sizeof(T)) {}
    template <std::unsigned_integral T>
    FormatArg(T number) : value(uint64_t{number}) {}
    template <class T>
        requires std::is_enum_v<T>
    FormatArg(T number) : FormatArg(static_cast<std::underlying_type_t<T>>(number)) {}

    std::variant<bool, int64_t, uint64_t, float, double, std::string_view> value;
    int bytes = 8;  ///< The width at which a negative number prints in hexadecimal.
};

/// Fills the placeholders `{index[,width][:style]}` of a pattern, which may come from a file.
///
/// Styles: `x2`/`X4` hexadecimal, `D2` zero-padded, `F1` fixed, `N2` fixed with digit grouping, `P0` per cent, and
/// pictures such as `0.##` or `000.0`. Without a style a float prints shortest and a flag as "True" or "False".
/// `{{` and `}}` are braces. Throws `Error` for a malformed pattern or a missing argument.
std::string FormatWith(std::string_view pattern, std::span<const FormatArg> args);

template <class... Args>
std::string Format(std::string_view pattern, const Args&... args) {
    return FormatWith(pattern, std::array<FormatArg, sizeof...(Args)>{FormatArg(args)...});
}

/// One value in one of `Format`'s styles.
std::string ToText(const FormatArg& value, std::string_view style = {});

}  // namespace noxa
