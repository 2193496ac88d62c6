#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

/// Helpers for UTF-8 text. Every count and index here is in characters (code points), never bytes; a byte that is
/// not part of a valid sequence is one character, U+FFFD. Nothing depends on the process's locale.
namespace noxa::text {

inline constexpr char32_t kReplacement = 0xFFFD;

/// Decodes the character at byte `offset` (which must be inside the text) and moves `offset` past it.
char32_t Next(std::string_view text, size_t& offset);
void Append(std::string& text, char32_t character);
std::u32string Decode(std::string_view text);
std::string Encode(std::u32string_view characters);

size_t Length(std::string_view text);
/// The byte at which character `index` starts; the text's size for an index past its end.
size_t ByteOffset(std::string_view text, size_t index);
std::string_view Substring(std::string_view text, size_t start, size_t count = std::string_view::npos);

bool IsWhiteSpace(char32_t character);
std::string ToLower(std::string_view text);
std::string ToUpper(std::string_view text);
bool EqualsIgnoringCase(std::string_view a, std::string_view b);
inline bool Contains(std::string_view text, std::string_view part) {
    return text.find(part) != std::string_view::npos;
}

/// Without leading and trailing white space.
std::string_view Trim(std::string_view text);
std::string_view WithoutByteOrderMark(std::string_view text);
std::string Replace(std::string_view text, std::string_view from, std::string_view to);

/// Keeps empty pieces, so the empty text gives one piece.
std::vector<std::string> Split(std::string_view text, char separator);
std::vector<std::string> SplitNonEmpty(std::string_view text, char separator);
/// Lines end with CR, LF or CR LF. A final line end adds no line, and a byte-order mark is skipped.
std::vector<std::string> Lines(std::string_view text);
std::string Join(std::span<const std::string> pieces, std::string_view separator);

/// The candidate closest to a mistyped word, ignoring case, or none if even the closest one differs in more than a
/// third of its characters (at least two).
std::optional<std::string> Nearest(std::string_view word, std::span<const std::string> candidates);

/// Strict parsing: white space around the number and a sign are allowed, anything else or an overflow gives none.
std::optional<int32_t> ParseInt(std::string_view text);
std::optional<int64_t> ParseInt64(std::string_view text);
std::optional<uint64_t> ParseUInt64(std::string_view text);
std::optional<float> ParseFloat(std::string_view text);
std::optional<double> ParseDouble(std::string_view text);

}  // namespace noxa::text
