#pragma once

#include <string_view>

namespace noxa {

/// Walks Lua source just closely enough to tell its words from its strings and comments.
class LuaTokens {
public:
    struct Token {
        /// A run of letters, digits, "_" and ".", so that a dotted name is one.
        bool isWord = false;
        std::string_view text;  ///< Empty at the end of the source.
        size_t start = 0;
    };

    explicit LuaTokens(std::string_view source) : m_Source(source) {}

    /// A word, a whole string or one other character; blanks and comments are passed over.
    Token Next();
    /// Just after the latest token.
    size_t Position() const { return m_Position; }
    int Line() const { return m_Line; }

private:
    std::string_view Rest() const { return m_Source.substr(m_Position); }
    void Advance(size_t count);

    std::string_view m_Source;
    size_t m_Position = 0;
    int m_Line = 1;
};

}  // namespace noxa
