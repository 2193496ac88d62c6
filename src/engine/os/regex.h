#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace noxa {

/// A piece of the searched text. `index` and `length` count characters.
struct RegexGroup {
    bool matched = false;
    size_t index = 0;
    size_t length = 0;
    size_t byteOffset = 0;
    std::string value;
};

struct RegexMatch : RegexGroup {
    /// Group 0 is the whole match, so that the numbers are the pattern's.
    std::vector<RegexGroup> groups;
};

/// A compiled regular expression in Perl's syntax, over UTF-8; `\d`, `\w` and `\s` know all of Unicode. Copies are
/// cheap, and any thread may use one. A search that backtracks without bounds throws `Error`.
class Regex {
public:
    struct Options {
        bool ignoreCase = false;
        bool dotMatchesLineEnd = false;
        bool multiline = false;  ///< `^` and `$` match at every line.
    };

    /// Throws `Error` for a malformed pattern.
    explicit Regex(std::string_view pattern) : Regex(pattern, Options{}) {}
    Regex(std::string_view pattern, Options options);

    bool IsMatch(std::string_view text) const;
    /// The first match at or after character `start`.
    std::optional<RegexMatch> Match(std::string_view text, size_t start = 0) const;
    std::vector<RegexMatch> Matches(std::string_view text) const;

    /// Replaces every match; in the replacement `$0` to `$9` stand for groups and `$$` for a dollar sign.
    std::string Replace(std::string_view text, std::string_view replacement) const;
    std::string Replace(std::string_view text, const std::function<std::string(const RegexMatch&)>& replace) const;
    /// The pieces between the matches, empty ones too.
    std::vector<std::string> Split(std::string_view text) const;

    /// The pattern that matches just this text.
    static std::string Escape(std::string_view text);
    /// Turns escapes (`\n`, `\x41`, `\u4E2D`, `\101`, `\cM`, `\.`) into their characters. Throws `Error` for a
    /// malformed one and for a letter that is no escape.
    static std::string Unescape(std::string_view text);

private:
    class Search;

    std::shared_ptr<void> m_Code;
};

}  // namespace noxa
