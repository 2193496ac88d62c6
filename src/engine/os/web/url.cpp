/*
 * Converts text to and from the percent form used in addresses and form bodies, byte by byte, and
 * tells web addresses from paths. The two conversions are not exact inverses: escaping writes a
 * space as "+", which decoding leaves alone.
 */
#include "engine/os/web/url.h"

#include <charconv>

#include "engine/core/format.h"
#include "engine/core/text.h"

namespace noxa {

namespace {

bool IsUnreserved(char letter) {
    return (letter >= 'a' && letter <= 'z') || (letter >= 'A' && letter <= 'Z') || (letter >= '0' && letter <= '9') ||
           letter == '-' || letter == '_' || letter == '.' || letter == '~';
}

}  // namespace

std::string EscapeUrl(std::string_view text) {
    std::string escaped;
    for (const char letter : text) {
        if (IsUnreserved(letter)) {
            escaped += letter;
        } else {
            // The cast keeps a byte above 0x7F from turning negative where char is signed, so 0xE9
            // gives "%E9".
            escaped += letter == ' ' ? "+" : Format("%{0:X2}", static_cast<uint8_t>(letter));
        }
    }
    return escaped;
}

std::string DecodePercents(std::string_view text) {
    std::string decoded;
    while (!text.empty()) {
        uint8_t byte = 0;
        // The parse must end after both digits: "%4G" stops behind the 4, so its "%" passes
        // through as plain text.
        const bool isEscape = text.size() >= 3 && text[0] == '%' &&
                              std::from_chars(text.data() + 1, text.data() + 3, byte, 16).ptr == text.data() + 3;
        decoded += isEscape ? static_cast<char>(byte) : text[0];
        text.remove_prefix(isEscape ? 3 : 1);
    }
    return decoded;
}

bool IsWebAddress(std::string_view address) {
    return text::EqualsIgnoringCase(address.substr(0, 7), "http://") ||
           text::EqualsIgnoringCase(address.substr(0, 8), "https://");
}

}  // namespace noxa
