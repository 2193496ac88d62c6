/*
 * Decodes and encodes UTF-8 one code point at a time and builds trimming, case mapping, splitting
 * and number parsing on that. `Next` is the one decoder: counting, indexing, trimming and case
 * mapping all step through a text with it, so they agree on what one character is, bad bytes
 * included. `Append` is its counterpart for output. Functions that return a view point into the
 * caller's text, which must outlive the result.
 */
#include "engine/core/text.h"

#include <locale.h>
#include <wctype.h>

#include <algorithm>
#include <charconv>

namespace noxa::text {
namespace {

std::string MapCase(std::string_view text, wint_t (*map)(wint_t, locale_t)) {
    static const locale_t unicode = newlocale(LC_CTYPE_MASK, "C.UTF-8", nullptr);
    std::string result;
    result.reserve(text.size());
    for (size_t offset = 0; offset < text.size();) {
        const size_t start = offset;
        const char32_t character = Next(text, offset);
        // A real U+FFFD in the text comes here too; copying its own three bytes is right for it as
        // well.
        if (character == kReplacement) {
            result += text.substr(start, offset - start);  // Bad bytes stay as they are.
        } else {
            Append(result, map(character, unicode));
        }
    }
    return result;
}

template <class T>
std::optional<T> ParseNumber(std::string_view text) {
    text = Trim(text);
    // `from_chars` takes a minus but no plus, so one plus is removed. In "+-5" it stays, which
    // makes the parse fail instead of giving -5.
    if (text.starts_with('+') && !text.starts_with("+-")) text.remove_prefix(1);
    T value{};
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

}  // namespace

char32_t Next(std::string_view text, size_t& offset) {
    const auto lead = static_cast<uint8_t>(text[offset++]);
    if (lead < 0x80) return lead;

    // The leading ones of the first byte give the length: 0xE2 has three, so two bytes follow. A
    // stray continuation byte has one, which gives zero and is refused below.
    const int following = std::countl_one(lead) - 1;
    // `offset` has passed only the lead byte. Every failure leaves it there, so decoding resumes
    // at the very next byte and a loop over the text always advances.
    if (following < 1 || following > 3 || offset + following > text.size()) return kReplacement;
    char32_t character = lead & (0x3F >> following);
    for (const char byte : text.substr(offset, following)) {
        if ((byte & 0xC0) != 0x80) return kReplacement;
        character = character << 6 | (byte & 0x3F);
    }
    constexpr char32_t kSmallest[] = {0, 0x80, 0x800, 0x10000};
    // Refuses values that fit a shorter sequence (C0 80 would be 0), values beyond Unicode, and
    // the surrogates D800 to DFFF.
    if (character < kSmallest[following] || character > 0x10FFFF || (character & ~0x7FFu) == 0xD800) return kReplacement;
    offset += following;
    return character;
}

void Append(std::string& text, char32_t character) {
    if (character < 0x80) {
        text += static_cast<char>(character);
        return;
    }
    if (character > 0x10FFFF || (character & ~0x7FFu) == 0xD800) character = kReplacement;
    const int following = character < 0x800 ? 1 : character < 0x10000 ? 2 : 3;
    // The cast keeps the low byte of the shifted constant: 0xC0, 0xE0 or 0xF0 for one, two or
    // three following bytes. U+20AC becomes E2 82 AC.
    text += static_cast<char>(0xFF80 >> following | character >> 6 * following);
    for (int i = following - 1; i >= 0; --i) text += static_cast<char>(0x80 | (character >> 6 * i & 0x3F));
}

std::u32string Decode(std::string_view text) {
    std::u32string characters;
    for (size_t offset = 0; offset < text.size();) characters += Next(text, offset);
    return characters;
}

std::string Encode(std::u32string_view characters) {
    std::string text;
    for (const char32_t character : characters) Append(text, character);
    return text;
}

size_t Length(std::string_view text) {
    size_t length = 0;
    for (size_t offset = 0; offset < text.size(); ++length) Next(text, offset);
    return length;
}

size_t ByteOffset(std::string_view text, size_t index) {
    size_t offset = 0;
    for (; index > 0 && offset < text.size(); --index) Next(text, offset);
    return offset;
}

// A start past the end gives an empty view, and the default count runs to the end of the text.
std::string_view Substring(std::string_view text, size_t start, size_t count) {
    text.remove_prefix(ByteOffset(text, start));
    return text.substr(0, ByteOffset(text, count));
}

bool IsWhiteSpace(char32_t c) {
    return c == ' ' || (c >= '\t' && c <= '\r') || c == 0x85 || c == 0xA0 || c == 0x1680 ||
           (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F || c == 0x3000;
}

std::string ToLower(std::string_view text) {
    return MapCase(text, towlower_l);
}

std::string ToUpper(std::string_view text) {
    return MapCase(text, towupper_l);
}

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
    return a == b || ToLower(a) == ToLower(b);
}

std::string_view Trim(std::string_view text) {
    // Both begin at the end, so that white space alone gives an empty view. For " ab " the loop
    // leaves `first` at 1 and `end` at 3.
    size_t first = text.size();
    size_t end = text.size();
    for (size_t offset = 0; offset < text.size();) {
        const size_t start = offset;
        if (IsWhiteSpace(Next(text, offset))) continue;
        first = std::min(first, start);
        end = offset;
    }
    return text.substr(first, end - first);
}

std::string_view WithoutByteOrderMark(std::string_view text) {
    return text.starts_with("\xEF\xBB\xBF") ? text.substr(3) : text;
}

std::string Replace(std::string_view text, std::string_view from, std::string_view to) {
    std::string result;
    // An empty `from` would be found at 0 forever, so it replaces nothing. Inserted text is not
    // searched again: "aaa" with "aa" replaced by "a" gives "aa".
    for (size_t found; !from.empty() && (found = text.find(from)) != std::string_view::npos;) {
        result.append(text.substr(0, found)).append(to);
        text.remove_prefix(found + from.size());
    }
    return result.append(text);
}

std::vector<std::string> Split(std::string_view text, char separator) {
    std::vector<std::string> pieces;
    for (size_t found; (found = text.find(separator)) != std::string_view::npos; text.remove_prefix(found + 1)) {
        pieces.emplace_back(text.substr(0, found));
    }
    pieces.emplace_back(text);
    return pieces;
}

std::vector<std::string> SplitNonEmpty(std::string_view text, char separator) {
    std::vector<std::string> pieces = Split(text, separator);
    std::erase(pieces, "");
    return pieces;
}

std::vector<std::string> Lines(std::string_view text) {
    std::vector<std::string> lines;
    for (text = WithoutByteOrderMark(text); !text.empty();) {
        const size_t end = std::min(text.find_first_of("\r\n"), text.size());
        lines.emplace_back(text.substr(0, end));
        // Steps over the line end, two bytes for CR LF. The limit is for a last line that has no
        // line end.
        text.remove_prefix(std::min(end + (text.substr(end, 2) == "\r\n" ? 2 : 1), text.size()));
    }
    return lines;
}

std::string Join(std::span<const std::string> pieces, std::string_view separator) {
    std::string result;
    for (const std::string& piece : pieces) result.append(&piece == pieces.data() ? "" : separator).append(piece);
    return result;
}

std::optional<int32_t> ParseInt(std::string_view text) {
    return ParseNumber<int32_t>(text);
}
std::optional<int64_t> ParseInt64(std::string_view text) {
    return ParseNumber<int64_t>(text);
}
std::optional<uint64_t> ParseUInt64(std::string_view text) {
    return ParseNumber<uint64_t>(text);
}
std::optional<float> ParseFloat(std::string_view text) {
    return ParseNumber<float>(text);
}
std::optional<double> ParseDouble(std::string_view text) {
    return ParseNumber<double>(text);
}

namespace {

// Counts the insertions, deletions and replacements between two texts, keeping one row of the
// table. Before pass `i`, `row[j]` is the distance from the first `i - 1` characters of `from` to
// the first `j` of `to`; `diagonal` saves the value that was just overwritten.
size_t EditDistance(const std::u32string& from, const std::u32string& to) {
    std::vector<size_t> row(to.size() + 1);
    for (size_t j = 0; j < row.size(); ++j) row[j] = j;
    for (size_t i = 1; i <= from.size(); ++i) {
        size_t diagonal = row[0];
        row[0] = i;
        for (size_t j = 1; j <= to.size(); ++j) {
            const size_t above = row[j];
            row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (from[i - 1] == to[j - 1] ? 0 : 1)});
            diagonal = above;
        }
    }
    return row.back();
}

}  // namespace

std::optional<std::string> Nearest(std::string_view word, std::span<const std::string> candidates) {
    const std::u32string wanted = Decode(ToLower(word));
    std::optional<std::string> nearest;
    // One more than the allowed distance, as the test below is strict: nine letters allow 3, so
    // this starts at 4. Of equally close candidates the first wins.
    size_t best = std::max<size_t>(2, wanted.size() / 3) + 1;
    for (const std::string& candidate : candidates) {
        const size_t distance = EditDistance(wanted, Decode(ToLower(candidate)));
        if (distance < best) best = distance, nearest = candidate;
    }
    return nearest;
}

}  // namespace noxa::text
