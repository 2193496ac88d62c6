/*
 * Turns a string into lines of placed glyph quads. `Build` parses the markup, shapes each
 * character with its pen at the origin, breaks the characters into lines, truncates if asked, and
 * last moves everything into the area; the queries at the end read that finished result.
 * `m_Placed` runs parallel to the front of the styled characters, so one index means the same
 * character in both, and each line is an unbroken range of such indices. Y grows upwards, so lower
 * lines have smaller base lines.
 */
#include "engine/gui/text/text_layout.h"

#include "engine/core/text.h"

namespace noxa {

namespace {

using Kind = StyledCharacter::Kind;

// A rectangle that was sized to a text must hold it, whatever the rounding.
constexpr float kSlack = 0.01f;
constexpr int kBlanksPerTab = 4;
// The share of a placeholder that hangs below the base line.
constexpr float kPlaceholderDescent = 0.2f;
// A distance field has one weight, which the shader thickens; bold letters need this share of their size more.
constexpr float kFieldBoldSpacing = 0.04f;

bool IsBlank(const StyledCharacter& character) {
    // The no-break space is kept out here, so a line neither breaks after it nor leaves it out of
    // its width when it wraps.
    const bool unbreakable = character.code == 0xA0;
    return character.kind == Kind::Glyph && text::IsWhiteSpace(character.code) && !unbreakable;
}

/// Whether a line may break on either side of it: ideographs, kana, and placeholders.
bool StandsAlone(const StyledCharacter& character) {
    // Hangul syllables, which start at 0xAC00, lie outside these ranges, so Korean words wrap at
    // their spaces.
    const char32_t code = character.code;
    return character.kind == Kind::Placeholder || (code >= 0x2E80 && code <= 0x9FFF) ||
           (code >= 0xF900 && code <= 0xFAFF) || (code >= 0xFF00 && code <= 0xFFEF) || code >= 0x20000;
}

bool MayBreakBetween(const StyledCharacter& before, const StyledCharacter& after) {
    static constexpr std::u32string_view kClosing = U",.!?:;)]}%，。、！？：；）》〉」』】”’…ー々";
    static constexpr std::u32string_view kOpening = U"([{（《〈「『【“‘";
    // The order of the tests matters. A blank allows a break even before a closing mark; after
    // that, closing marks may not begin a line nor opening ones end it, so "好。" stays together
    // although both characters stand alone.
    if (IsBlank(before)) return true;
    if (kClosing.find(after.code) != kClosing.npos || kOpening.find(before.code) != kOpening.npos) return false;
    return before.code == '-' || StandsAlone(before) || StandsAlone(after);
}

/// The size in pixels at which a character's glyph is rasterised, and the local units to one of those pixels.
struct Raster {
    // Fonts of fixed size and distance fields have one raster size and are merely scaled to the
    // wanted one. A plain dynamic glyph is rasterised for the screen instead: size 14 at 1.3
    // pixels per unit wants 18.2, takes 18 pixels, and the size becomes 18 / 1.3 = 13.85, so the
    // scale is exactly 1 / 1.3. If the clamp changes the pixel count, the size stays and the glyph
    // is stretched.
    Raster(float size, const TextSettings& settings) {
        if (!settings.font->IsDynamic()) {
            pixels = std::max(settings.font->FontSize(), 1);
        } else if (settings.distanceField) {
            pixels = Font::kFieldSize;
        } else {
            const int wanted = RoundToInt(size * settings.pixelsPerUnit);
            pixels = Clamp(wanted, 1, Font::kLargestSize);
            // One pixel of the glyph is then one of the screen.
            if (pixels == wanted) size = pixels / settings.pixelsPerUnit;
        }
        // A negative size counts as zero, which collapses the glyph instead of mirroring it.
        scale = std::max(size, 0.f) / pixels;
    }

    int pixels;
    float scale;
};

// Goes through the same `Raster` as the glyphs, so that line heights follow the rounded size at
// which the letters really show.
LineMetrics MetricsOf(float size, const TextSettings& settings) {
    const Raster raster(size, settings);
    const LineMetrics metrics = settings.font->Metrics(raster.pixels);
    return {metrics.ascent * raster.scale, metrics.descent * raster.scale};
}

Rect Grown(const Rect& rect, Vector2 margin) {
    return Rect::MinMax(rect.Min() - margin, rect.Max() + margin);
}

/// The character's quad and advance, with its pen at the origin.
PlacedCharacter ShapeGlyph(const StyledCharacter& character, const TextSettings& settings) {
    const Raster raster(character.size, settings);
    const bool tab = character.code == '\t';
    const char32_t code = tab ? ' ' : character.code;
    // Bold is bit 0 and italic bit 1, the same packing that `Build` takes apart.
    const auto style = static_cast<FontStyle>(character.bold + 2 * character.italic);
    auto glyph = settings.distanceField ? settings.font->GetFieldGlyph(code)
                                        : settings.font->GetGlyph(code, raster.pixels, style);
    // A character without a glyph takes no room, not even the character spacing, but it still
    // fills its slot.
    if (!glyph) return {};

    PlacedCharacter placed;
    placed.advance = glyph->advance * raster.scale * (tab ? kBlanksPerTab : 1) + settings.characterSpacing;
    if (settings.distanceField && character.bold) placed.advance += character.size * kFieldBoldSpacing;
    // A space ends here: it has an advance but no box. This also keeps the division by the box's
    // size below from being one by zero.
    if (glyph->box.width <= 0 || glyph->box.height <= 0) return placed;

    const bool padded = settings.distanceField && settings.font->IsDynamic();
    const Vector2 padding(padded ? Clamp(settings.fieldPadding, 0, Font::kFieldSpread) : 0);
    const Rect box = Grown(glyph->box, padding);
    placed.quad = Rect::MinMax(box.Min() * raster.scale, box.Max() * raster.scale);
    // The texture rectangle grows in proportion to the box. If 20 pixels of box span 0.1 of the
    // texture, a padding of 2 adds 2 * 0.1 / 20 = 0.01 on each side.
    placed.uv = Grown(glyph->uv, padding * glyph->uv.Size() / glyph->box.Size());
    return placed;
}

PlacedCharacter ShapeCharacter(const StyledCharacter& character, const TextSettings& settings) {
    if (character.kind == Kind::Glyph) return ShapeGlyph(character, settings);
    if (character.kind != Kind::Placeholder) return {};
    // At size 20 the quad reaches from 4 below the base line to 16 above it, and `AddLine` takes
    // the line's descent and ascent from that.
    const float width = character.size * character.aspect;
    return {.quad = {0, -character.size * kPlaceholderDescent, width, character.size}, .advance = width};
}

}  // namespace

void TextLayout::Build(std::string_view source, const TextSettings& settings) {
    const int style = static_cast<int>(settings.style);
    m_Styled.Parse(source, settings.markup,
                   {.bold = (style & 1) != 0,
                    .italic = (style & 2) != 0,
                    .color = Color32::From(settings.color),
                    .size = settings.fontSize});
    for (StyledCharacter& character : m_Styled.characters) character.size *= settings.unitsPerPoint;

    // A glyph that makes the font's texture grow moves those that were taken before it.
    constexpr int kAttempts = 4;
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
        // Shaping may raise the generation, and so may the ellipsis glyph that `Truncate` fetches,
        // so the comparison comes after both. If it changed, quads taken earlier may hold old
        // texture coordinates and the whole pass is repeated. `Align` fetches no glyphs and can
        // stay outside the loop.
        const uint32_t generation = settings.font->Generation();
        Shape(settings);
        BreakLines(settings);
        if (settings.truncate) Truncate(settings);
        if (generation == settings.font->Generation()) break;
    }
    Align(settings);
}

void TextLayout::Shape(const TextSettings& settings) {
    m_Placed.clear();
    for (const StyledCharacter& character : m_Styled.characters) m_Placed.push_back(ShapeCharacter(character, settings));
}

void TextLayout::BreakLines(const TextSettings& settings) {
    const auto& characters = m_Styled.characters;
    const int count = static_cast<int>(characters.size());
    m_Lines.clear();

    int first = 0;      // Of the line.
    int lastBreak = 0;  // The latest character before which the line may end.
    int previous = -1;  // The latest one on the line that takes room.
    float width = 0;
    for (int i = 0; i < count; ++i) {
        const StyledCharacter& character = characters[i];
        // Hidden characters never become `previous`, so a tag inside a word does not separate its
        // letters: the break rules compare the visible characters on either side of it.
        if (character.kind == Kind::Hidden) continue;

        int end = -1;
        if (character.kind == Kind::LineBreak) {
            // A line break belongs to the line that it ends. In the other branch, `previous >= 0`
            // means that the line already holds something, so each line gets at least one
            // character and the loop advances however narrow the area is. Blanks never start a
            // wrap; they may hang over the edge.
            end = i + 1;
        } else if (settings.wrap && previous >= 0 && m_Placed[i].advance > 0 && !IsBlank(character)) {
            if (MayBreakBetween(characters[previous], character)) lastBreak = i;
            // With advances of 1 and a width of 5, "ab cdef" overflows at "e"; the latest break is
            // before "c", so the line ends there, at index 3. "abcdefg" has no break after its
            // start, so it is cut right before the character that did not fit, at index 5.
            if (width + m_Placed[i].advance > settings.area.width + kSlack) end = lastBreak > first ? lastBreak : i;
        }
        if (end < 0) {
            width += m_Placed[i].advance;
            previous = i;
            continue;
        }
        AddLine(first, end, character.kind != Kind::LineBreak, settings);
        first = lastBreak = end;
        // The loop's increment leads back to `end`, so characters between the break and the
        // overflow are measured again as part of the new line.
        i = end - 1;
        previous = -1;
        width = 0;
    }
    // Added even when it is empty, as for an empty text or after a final line feed. `Truncate` and
    // `Align` rely on there being a last line.
    AddLine(first, count, false, settings);
}

// Until `Align`, pens count from their line's left end and base lines from the top of the text.
void TextLayout::AddLine(int first, int end, bool wrapped, const TextSettings& settings) {
    TextLine line{.firstCharacter = first, .characterCount = end - first};
    float pen = 0;
    std::optional<float> largestSize;
    for (int i = first; i < end; ++i) {
        const StyledCharacter& character = m_Styled.characters[i];
        PlacedCharacter& placed = m_Placed[i];
        placed.pen.x = pen;
        placed.line = static_cast<int>(m_Lines.size());
        pen += placed.advance;
        if (character.kind == Kind::Hidden) continue;

        // Trailing blanks count unless the line was wrapped. "ab " wrapped before "cdef" has width
        // 2 although the pen reaches 3, so alignment to the right or centre ignores the blank.
        if (!wrapped || !IsBlank(character)) line.width = pen;
        if (character.kind == Kind::Placeholder) {
            line.ascent = std::max(line.ascent, placed.quad.Max().y);
            line.descent = std::max(line.descent, -placed.quad.y);
        } else {
            largestSize = std::max(largestSize.value_or(0), character.size);
        }
    }

    // A line with no characters, or only placeholders and hidden ones, takes its height from the
    // base font size.
    const LineMetrics metrics = MetricsOf(largestSize.value_or(settings.fontSize * settings.unitsPerPoint), settings);
    line.ascent = std::max(line.ascent, metrics.ascent);
    line.descent = std::max(line.descent, metrics.descent);
    line.baseline = -line.ascent;
    if (!m_Lines.empty()) {
        // The spacing scales the whole distance between base lines: a descent of 4 above an ascent
        // of 16 at a factor of 1.5 gives 30. The first line is not affected.
        line.baseline = m_Lines.back().baseline - (m_Lines.back().descent + line.ascent) * settings.lineSpacing;
    }
    m_Lines.push_back(line);
}

void TextLayout::Truncate(const TextSettings& settings) {
    bool lost = false;
    // Base lines still count down from zero here, so the negated bottom is the height of the text
    // up to and including that line.
    while (m_Lines.size() > 1 && -m_Lines.back().Bottom() > settings.area.height + kSlack) {
        // Dropping the empty line after a final line feed loses no text and so calls for no
        // ellipsis.
        lost |= m_Lines.back().characterCount > 0;
        m_Placed.resize(m_Lines.back().firstCharacter);
        m_Lines.pop_back();
    }
    if (settings.ellipsis && (lost || m_Lines.back().width > settings.area.width + kSlack)) EndWithEllipsis(settings);
}

// The ellipsis takes the slot of the first character that it replaces.
void TextLayout::EndWithEllipsis(const TextSettings& settings) {
    TextLine& line = m_Lines.back();
    if (line.characterCount == 0) return;

    // Starts at the line's last slot, which may hold a line feed, hence the kind set below, and
    // moves left until the dots fit or the line's first character is reached. The dots take that
    // last character's size and style, wherever they end up.
    int slot = line.firstCharacter + line.characterCount - 1;
    StyledCharacter dots = m_Styled.characters[slot];
    dots.kind = Kind::Glyph;
    dots.code = U'…';
    PlacedCharacter placed = ShapeGlyph(dots, settings);
    while (slot > line.firstCharacter && m_Placed[slot].pen.x + placed.advance > settings.area.width + kSlack) --slot;

    placed.pen = m_Placed[slot].pen;
    placed.line = m_Placed[slot].line;
    m_Placed.resize(slot);
    m_Placed.push_back(placed);
    // The count has to match the shortened `m_Placed`, because `Align` takes each line's
    // characters as a range of it.
    line.characterCount = slot + 1 - line.firstCharacter;
    line.width = placed.pen.x + placed.advance;
}

void TextLayout::Align(const TextSettings& settings) {
    m_Size = {0, -m_Lines.back().Bottom()};
    for (const TextLine& line : m_Lines) m_Size.x = std::max(m_Size.x, line.width);

    // Plain glyphs start on whole pixels, so that their own pixels meet those of the screen: at 2
    // pixels per unit, 3.3 becomes 3.5. Fields are scaled freely and need no snapping.
    const auto snapped = [&](float length) {
        return settings.distanceField ? length : std::round(length * settings.pixelsPerUnit) / settings.pixelsPerUnit;
    };
    const Vector2 share = LeadingShare(settings.alignment);
    // The share is the part of the spare height left above the text. In an area from 0 to 100, a
    // text 40 high with a share of 0.5 starts at 100 - 60 * 0.5 = 70. For a text taller than the
    // area the spare height is negative, and the overhang is divided in the same way.
    const float top = settings.area.Max().y - (settings.area.height - m_Size.y) * share.y;

    for (TextLine& line : m_Lines) {
        line.left = snapped(settings.area.x + (settings.area.width - line.width) * share.x);
        line.baseline = snapped(top + line.baseline);

        float right = line.left;
        for (PlacedCharacter& placed : std::span(m_Placed).subspan(line.firstCharacter, line.characterCount)) {
            // Turns the pen from line to local coordinates before the quad is moved by it. A
            // second run over the same characters would move them again.
            placed.pen = {line.left + placed.pen.x, line.baseline};
            if (placed.quad.height > 0) {
                placed.quad.x += placed.pen.x;
                placed.quad.y += placed.pen.y;
            } else {
                // Mesh effects take a quad that ends left of the one before it for the start of a line.
                placed.quad = Rect::MinMax(placed.pen, {std::max(placed.pen.x + placed.advance, right), placed.pen.y});
            }
            right = placed.quad.Max().x;
        }
    }
}

int TextLayout::LineOf(int character) const {
    const auto after = std::ranges::upper_bound(m_Lines, character, {}, &TextLine::firstCharacter);
    return std::max(static_cast<int>(after - m_Lines.begin()) - 1, 0);
}

Rect TextLayout::CaretRect(int character) const {
    if (m_Lines.empty()) return {};
    character = std::max(character, 0);
    const TextLine& line = m_Lines[LineOf(character)];
    float x = line.left;
    // Past the end, the caret follows the last placed character, unless the last line is empty:
    // after a final line feed it stands at that line's left end, not behind the line feed above.
    if (character < std::ssize(m_Placed)) {
        x = m_Placed[character].pen.x;
    } else if (line.characterCount > 0) {
        x = m_Placed.back().pen.x + m_Placed.back().advance;
    }
    return {x, line.Bottom(), 0, line.ascent + line.descent};
}

int TextLayout::CaretAt(Vector2 point) const {
    if (m_Lines.empty()) return 0;
    // Takes the first line whose bottom is not above the point. The search leaves out the last
    // line, so a point below the whole text falls to that one.
    const auto line = std::find_if(m_Lines.begin(), m_Lines.end() - 1,
                                   [&](const TextLine& each) { return point.y >= each.Bottom(); });
    // The position after a line's last character belongs to the next line.
    const bool isLast = line == m_Lines.end() - 1;
    const int end = line->firstCharacter + line->characterCount - (isLast ? 0 : 1);
    for (int i = line->firstCharacter; i < end; ++i) {
        // The left half of a cell gives the position before its character; the right half goes on
        // to the next.
        if (point.x < m_Placed[i].pen.x + m_Placed[i].advance / 2) return i;
    }
    return end;
}

int TextLayout::CharacterAt(Vector2 point) const {
    for (int i = 0; i < std::ssize(m_Placed); ++i) {
        const PlacedCharacter& placed = m_Placed[i];
        const TextLine& line = m_Lines[placed.line];
        if (Rect{placed.pen.x, line.Bottom(), placed.advance, line.ascent + line.descent}.Contains(point)) return i;
    }
    return -1;
}

}  // namespace noxa
