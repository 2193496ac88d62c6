#include "engine/os/regex.h"

#define PCRE2_CODE_UNIT_WIDTH 8
#include <pcre2.h>

#include "engine/core/error.h"
#include "engine/core/format.h"
#include "engine/core/text.h"

namespace noxa {

namespace {

PCRE2_SPTR UnitsOf(std::string_view text) {
    return reinterpret_cast<PCRE2_SPTR>(text.empty() ? "" : text.data());
}

std::string Explain(int code) {
    PCRE2_UCHAR message[256]{};
    pcre2_get_error_message(code, message, sizeof message);
    return reinterpret_cast<const char*>(message);
}

std::string Expand(std::string_view replacement, const RegexMatch& match) {
    std::string result;
    for (size_t at = 0; at < replacement.size(); ++at) {
        const char next = replacement[at] == '$' && at + 1 < replacement.size() ? replacement[at + 1] : '\0';
        if (next >= '0' && next <= '9' && static_cast<size_t>(next - '0') < match.groups.size()) {
            result += match.groups[replacement[++at] - '0'].value;
        } else {
            result += replacement[next == '$' ? ++at : at];
        }
    }
    return result;
}

}  // namespace

/// Walks a text from match to match.
class Regex::Search {
public:
    Search(const Regex& regex, std::string_view text, size_t byteOffset = 0)
        : m_Code(static_cast<const pcre2_code*>(regex.m_Code.get())),
          m_Data(pcre2_match_data_create_from_pattern(m_Code, nullptr), pcre2_match_data_free),
          m_Text(text),
          m_Next(byteOffset) {}

    bool Advance() {
        if (m_Next > m_Text.size()) return false;
        int result = Run(0);
        // Compiled code has a small stack, whereas the interpreter uses the heap.
        if (result == PCRE2_ERROR_JIT_STACKLIMIT) result = Run(PCRE2_NO_JIT);
        if (result == PCRE2_ERROR_NOMATCH) return false;
        if (result < 0) throw Error("A regular expression failed: " + Explain(result));

        m_Next = End();
        if (Begin() == End()) StepOverCharacter();
        return true;
    }

    size_t Begin(size_t group = 0) const { return pcre2_get_ovector_pointer(m_Data.get())[2 * group]; }
    size_t End(size_t group = 0) const { return pcre2_get_ovector_pointer(m_Data.get())[2 * group + 1]; }

    RegexMatch Current() {
        std::vector<RegexGroup> groups(pcre2_get_ovector_count(m_Data.get()));
        for (size_t group = 0; group < groups.size(); ++group) {
            if (Begin(group) == PCRE2_UNSET) continue;
            const std::string_view value = m_Text.substr(Begin(group), End(group) - Begin(group));
            groups[group] = {true, IndexAt(Begin(group)), text::Length(value), Begin(group), std::string(value)};
        }
        return {groups[0], std::move(groups)};
    }

private:
    int Run(uint32_t options) {
        return pcre2_match(m_Code, UnitsOf(m_Text), m_Text.size(), m_Next, options, m_Data.get(), nullptr);
    }

    void StepOverCharacter() {
        if (m_Next < m_Text.size()) {
            text::Next(m_Text, m_Next);
        } else {
            ++m_Next;
        }
    }

    /// Counts from the place last asked for, so that all matches together cost one pass.
    size_t IndexAt(size_t byteOffset) {
        if (byteOffset >= m_CountedBytes) {
            m_CountedCharacters += text::Length(m_Text.substr(m_CountedBytes, byteOffset - m_CountedBytes));
        } else {
            m_CountedCharacters -= text::Length(m_Text.substr(byteOffset, m_CountedBytes - byteOffset));
        }
        m_CountedBytes = byteOffset;
        return m_CountedCharacters;
    }

    const pcre2_code* m_Code;
    std::unique_ptr<pcre2_match_data, void (*)(pcre2_match_data*)> m_Data;
    std::string_view m_Text;
    size_t m_Next;
    size_t m_CountedBytes = 0;
    size_t m_CountedCharacters = 0;
};

Regex::Regex(std::string_view pattern, Options options) {
    const uint32_t flags = PCRE2_UTF | PCRE2_UCP | PCRE2_MATCH_INVALID_UTF | PCRE2_ALT_BSUX | PCRE2_NEVER_BACKSLASH_C |
                           (options.ignoreCase ? PCRE2_CASELESS : 0) | (options.dotMatchesLineEnd ? PCRE2_DOTALL : 0) |
                           (options.multiline ? PCRE2_MULTILINE : 0);
    int fault = 0;
    size_t faultOffset = 0;
    pcre2_code* code = pcre2_compile(UnitsOf(pattern), pattern.size(), flags, &fault, &faultOffset, nullptr);
    if (!code) throw Error(Format("Bad regular expression \"{0}\" at {1}: {2}", pattern, faultOffset, Explain(fault)));
    m_Code.reset(code, pcre2_code_free);
    pcre2_jit_compile(code, PCRE2_JIT_COMPLETE);
}

bool Regex::IsMatch(std::string_view text) const {
    return Search(*this, text).Advance();
}

std::optional<RegexMatch> Regex::Match(std::string_view text, size_t start) const {
    Search search(*this, text, text::ByteOffset(text, start));
    return search.Advance() ? std::optional(search.Current()) : std::nullopt;
}

std::vector<RegexMatch> Regex::Matches(std::string_view text) const {
    std::vector<RegexMatch> matches;
    for (Search search(*this, text); search.Advance();) matches.push_back(search.Current());
    return matches;
}

std::string Regex::Replace(std::string_view text, std::string_view replacement) const {
    return Replace(text, [&](const RegexMatch& match) { return Expand(replacement, match); });
}

std::string Regex::Replace(std::string_view text, const std::function<std::string(const RegexMatch&)>& replace) const {
    std::string result;
    size_t copied = 0;
    for (Search search(*this, text); search.Advance(); copied = search.End()) {
        result += text.substr(copied, search.Begin() - copied);
        result += replace(search.Current());
    }
    return result += text.substr(copied);
}

std::vector<std::string> Regex::Split(std::string_view text) const {
    std::vector<std::string> pieces;
    size_t start = 0;
    for (Search search(*this, text); search.Advance(); start = search.End()) {
        pieces.emplace_back(text.substr(start, search.Begin() - start));
    }
    pieces.emplace_back(text.substr(start));
    return pieces;
}

}  // namespace noxa
