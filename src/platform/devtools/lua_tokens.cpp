#include "platform/devtools/lua_tokens.h"

#include <algorithm>
#include <cctype>
#include <string>

namespace noxa {

namespace {

// Each gives the length of what begins the text, or 0 if that is something else. What never ends takes the rest.

size_t QuotedLength(std::string_view text) {
    if (!text.starts_with('"') && !text.starts_with('\'')) return 0;
    size_t i = 1;
    while (i < text.size() && text[i] != text[0]) i += text[i] == '\\' ? 2 : 1;
    return std::min(i + 1, text.size());
}

size_t LongBracketLength(std::string_view text) {
    const size_t second = text.starts_with('[') ? text.find_first_not_of('=', 1) : text.npos;
    if (second == text.npos || text[second] != '[') return 0;
    const std::string closing = "]" + std::string(second - 1, '=') + "]";
    const size_t end = text.find(closing, second);
    return end == text.npos ? text.size() : end + closing.size();
}

size_t BlankLength(std::string_view text) {
    if (!text.starts_with("--")) return std::min(text.find_first_not_of(" \t\r\n"), text.size());
    const size_t bracket = LongBracketLength(text.substr(2));
    return bracket > 0 ? 2 + bracket : std::min(text.find_first_of("\r\n"), text.size());
}

size_t WordLength(std::string_view text) {
    const auto inWord = [](unsigned char c) { return std::isalnum(c) || c == '_' || c == '.' || c >= 0x80; };
    return std::ranges::find_if_not(text, inWord) - text.begin();
}

}  // namespace

LuaTokens::Token LuaTokens::Next() {
    while (const size_t blank = BlankLength(Rest())) Advance(blank);
    const std::string_view rest = Rest();
    const size_t word = WordLength(rest);
    const Token token{
        word > 0, rest.substr(0, std::max({word, QuotedLength(rest), LongBracketLength(rest), size_t{1}})), m_Position};
    Advance(token.text.size());
    return token;
}

void LuaTokens::Advance(size_t count) {
    for (; count > 0; --count, ++m_Position) {
        m_Line += m_Source[m_Position] == '\n' || (m_Source[m_Position] == '\r' && !Rest().starts_with("\r\n"));
    }
}

}  // namespace noxa
