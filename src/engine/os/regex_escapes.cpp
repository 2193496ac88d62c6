#include <charconv>

#include "engine/core/error.h"
#include "engine/core/format.h"
#include "engine/core/text.h"
#include "engine/os/regex.h"

namespace noxa {

namespace {

/// Reads the character that an escape stands for, from just behind its backslash.
class EscapeReader {
public:
    EscapeReader(std::string_view text, size_t offset) : m_Text(text), m_Start(offset), m_Offset(offset) {}

    size_t Offset() const { return m_Offset; }

    char32_t Read() {
        const char32_t letter = Next();
        switch (letter) {
            case 'a': return '\a';
            case 'b': return '\b';
            case 'e': return 0x1B;
            case 'f': return '\f';
            case 'n': return '\n';
            case 'r': return '\r';
            case 't': return '\t';
            case 'v': return '\v';
            case 'x': return Hexadecimal(2);
            case 'u': return Utf16();
            case 'c': return Control();
        }
        if (letter >= '0' && letter <= '7') return Octal();
        static const Regex wordCharacter(R"(\w)");
        if (wordCharacter.IsMatch(m_Text.substr(m_Start, m_Offset - m_Start))) Fail();
        return letter;
    }

private:
    [[noreturn]] void Fail() const {
        throw Error(Format("Malformed escape sequence \\{0}", text::Substring(m_Text.substr(m_Start), 0, 5)));
    }

    char32_t Next() {
        if (m_Offset == m_Text.size()) Fail();
        return text::Next(m_Text, m_Offset);
    }

    /// Takes up to `most` digits.
    char32_t Number(size_t most, int base) {
        const std::string_view digits = m_Text.substr(m_Offset, most);
        uint32_t value = 0;
        m_Offset += std::from_chars(digits.data(), digits.data() + digits.size(), value, base).ptr - digits.data();
        return value;
    }

    char32_t Hexadecimal(size_t digits) {
        const size_t end = m_Offset + digits;
        const char32_t value = Number(digits, 16);
        if (m_Offset != end) Fail();
        return value;
    }

    char32_t Octal() {
        m_Offset = m_Start;
        return Number(3, 8) & 0xFF;
    }

    /// Two escapes in a row may be the halves of one character.
    char32_t Utf16() {
        const char32_t unit = Hexadecimal(4);
        if (unit < 0xD800 || unit > 0xDFFF) return unit;
        if (unit < 0xDC00 && m_Text.substr(m_Offset).starts_with("\\u")) {
            EscapeReader second(m_Text, m_Offset + 2);
            if (const char32_t low = second.Hexadecimal(4); low >= 0xDC00 && low <= 0xDFFF) {
                m_Offset = second.m_Offset;
                return 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00);
            }
        }
        return text::kReplacement;
    }

    char32_t Control() {
        const char32_t upper = Next() & ~0x20;
        if (upper < 'A' || upper > 'Z') Fail();
        return upper - '@';
    }

    std::string_view m_Text;
    size_t m_Start;
    size_t m_Offset;
};

}  // namespace

std::string Regex::Escape(std::string_view text) {
    constexpr std::string_view kSpecial = R"(\^$.|?*+()[]{}-# )";
    std::string pattern;
    for (const char letter : text) {
        if (kSpecial.find(letter) != std::string_view::npos) pattern += '\\';
        pattern += letter;
    }
    return pattern;
}

std::string Regex::Unescape(std::string_view text) {
    std::string result;
    size_t copied = 0;
    for (size_t backslash; (backslash = text.find('\\', copied)) != std::string_view::npos;) {
        result += text.substr(copied, backslash - copied);
        EscapeReader escape(text, backslash + 1);
        text::Append(result, escape.Read());
        copied = escape.Offset();
    }
    return result += text.substr(copied);
}

}  // namespace noxa
