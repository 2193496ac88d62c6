#pragma once

#include <optional>
#include <string_view>

namespace noxa {

template <class T>
class TypeBuilder;

/// A key of the keyboard. One that types an ASCII character has the code of that character without shift.
// clang-format off
enum class KeyCode {
    None = 0, Backspace = 8, Tab = 9, Return = 13, Escape = 27, Space = 32,
    Alpha0 = '0', Alpha1, Alpha2, Alpha3, Alpha4, Alpha5, Alpha6, Alpha7, Alpha8, Alpha9,
    A = 'a', B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
    Delete = 127,
    Keypad0 = 256, Keypad1, Keypad2, Keypad3, Keypad4, Keypad5, Keypad6, Keypad7, Keypad8, Keypad9,
    KeypadEnter = 271,
    UpArrow = 273, DownArrow, RightArrow, LeftArrow, Insert, Home, End, PageUp, PageDown,
    F1 = 282, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
    RightShift = 303, LeftShift, RightControl, LeftControl, RightAlt, LeftAlt,
};
// clang-format on
void Describe(TypeBuilder<KeyCode>& type);

/// Every key's code is below this.
inline constexpr int kKeyCodeLimit = 320;

/// By the enumerator's name, in any case.
std::optional<KeyCode> KeyNamed(std::string_view name);

}  // namespace noxa
