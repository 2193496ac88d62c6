#pragma once

#include "engine/gui/alignment.h"
#include "engine/gui/text/font.h"
#include "engine/gui/text/markup.h"

namespace noxa {

/// Everything but the words that decides how a text is laid out. Lengths are in local units.
struct TextSettings {
    Font* font = nullptr;
    float fontSize = 14;
    float unitsPerPoint = 1;  ///< Multiplies `fontSize` and the sizes in tags.
    FontStyle style = FontStyle::Normal;
    Color color = Color::white;
    Markup markup = Markup::None;

    Rect area;
    Alignment alignment = Alignment::UpperLeft;
    bool wrap = false;
    bool truncate = false;  ///< Lines that end below the area are dropped, except the first.
    bool ellipsis = false;  ///< With `truncate`: the last line is cut to the area too, and ends in "…" if text is lost.
    float lineSpacing = 1;  ///< A factor.
    float characterSpacing = 0;

    float pixelsPerUnit = 1;  ///< How finely plain glyphs are rasterised and placed.
    bool distanceField = false;
    float fieldPadding = 0;  ///< How many pixels of the field each quad takes in around its glyph.
};

struct PlacedCharacter {
    /// A character that draws nothing has a quad without area, which reaches no less far right than the one before.
    Rect quad;
    Rect uv;
    Vector2 pen;  ///< Where it begins on the base line.
    float advance = 0;
    int line = 0;
};

struct TextLine {
    float Top() const { return baseline + ascent; }
    float Bottom() const { return baseline - descent; }

    int firstCharacter = 0;
    int characterCount = 0;
    float left = 0;
    float width = 0;  ///< Without the blanks at which it was wrapped.
    float baseline = 0;
    float ascent = 0;
    float descent = 0;
};

/// Breaks a text into lines and places every one of its characters. Lines wrap at blanks, after hyphens and between
/// ideographs, and inside a word only if that is longer than a line.
class TextLayout {
public:
    void Build(std::string_view source, const TextSettings& settings);

    /// One for each character of the text, up to where it was truncated.
    std::span<const PlacedCharacter> Characters() const { return m_Placed; }
    /// Their number with one terminator.
    int CharacterCount() const { return static_cast<int>(m_Placed.size()) + 1; }
    const StyledText& Styled() const { return m_Styled; }
    /// At least one after `Build`.
    std::span<const TextLine> Lines() const { return m_Lines; }
    /// Of the lines that it holds.
    Vector2 Size() const { return m_Size; }

    /// The line of a character; an index beyond either end gives that end's line.
    int LineOf(int character) const;
    /// The upright stroke before a character, as tall as its line; after the last for an index past the end.
    Rect CaretRect(int character) const;
    /// The caret position nearest to a local point.
    int CaretAt(Vector2 point) const;
    /// The character whose cell holds a local point, or -1.
    int CharacterAt(Vector2 point) const;

private:
    void Shape(const TextSettings& settings);
    void BreakLines(const TextSettings& settings);
    void AddLine(int first, int end, bool wrapped, const TextSettings& settings);
    void Truncate(const TextSettings& settings);
    void EndWithEllipsis(const TextSettings& settings);
    void Align(const TextSettings& settings);

    StyledText m_Styled;
    std::vector<PlacedCharacter> m_Placed;
    std::vector<TextLine> m_Lines;
    Vector2 m_Size;
};

}  // namespace noxa
