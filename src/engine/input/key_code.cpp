/*
 * Pairs each key code with its name, for reflection and for lookup by name. Both Describe and
 * KeyNamed go through the list that KeyNames builds, so a key missing there is unknown to both.
 */
#include "engine/input/key_code.h"

#include "engine/core/text.h"
#include "engine/reflect/type_builder.h"

namespace noxa {

namespace {

// Builds the list anew on each call. Keys in regular runs are added by the loops below, which rely
// on their enumerators being consecutive.
std::vector<std::pair<std::string, KeyCode>> KeyNames() {
    using enum KeyCode;
    // clang-format off
    std::vector<std::pair<std::string, KeyCode>> names{
        {"None", None}, {"Backspace", Backspace}, {"Tab", Tab}, {"Return", Return}, {"Escape", Escape},
        {"Space", Space}, {"Delete", Delete}, {"KeypadEnter", KeypadEnter}, {"UpArrow", UpArrow},
        {"DownArrow", DownArrow}, {"RightArrow", RightArrow}, {"LeftArrow", LeftArrow}, {"Insert", Insert},
        {"Home", Home}, {"End", End}, {"PageUp", PageUp}, {"PageDown", PageDown}, {"RightShift", RightShift},
        {"LeftShift", LeftShift}, {"RightControl", RightControl}, {"LeftControl", LeftControl},
        {"RightAlt", RightAlt}, {"LeftAlt", LeftAlt}};
    // clang-format on
    const auto after = [](KeyCode first, int steps) { return KeyCode{static_cast<int>(first) + steps}; };
    // With i = 2 this pairs "C" with 'a' + 2 = 99.
    for (int i = 0; i < 26; ++i) names.emplace_back(std::string(1, 'A' + i), after(A, i));
    for (int i = 0; i < 10; ++i) names.emplace_back("Alpha" + std::to_string(i), after(Alpha0, i));
    for (int i = 0; i < 10; ++i) names.emplace_back("Keypad" + std::to_string(i), after(Keypad0, i));
    // The names count from 1 but the steps from 0: i = 11 gives "F12" and 282 + 11 = 293.
    for (int i = 0; i < 12; ++i) names.emplace_back('F' + std::to_string(i + 1), after(F1, i));
    return names;
}

}  // namespace

void Describe(TypeBuilder<KeyCode>& type) {
    for (const auto& [name, key] : KeyNames()) type.Constant(name, key);
}

// An unknown name gives an empty result, whereas "none" gives KeyCode::None.
std::optional<KeyCode> KeyNamed(std::string_view name) {
    for (const auto& [known, key] : KeyNames()) {
        if (text::EqualsIgnoringCase(known, name)) return key;
    }
    return {};
}

}  // namespace noxa
