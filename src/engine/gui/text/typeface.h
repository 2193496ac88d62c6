#pragma once

#include <memory>

#include "engine/core/bytes.h"
#include "engine/gui/text/font.h"

namespace noxa {

/// One rasterised glyph, a byte a pixel, the bottom row first.
struct GlyphPicture {
    glm::ivec2 size{0};
    glm::ivec2 offset{0};  ///< From the pen to its bottom left.
    float advance = 0;
    Bytes pixels;
};

/// A font file, opened by FreeType. It may be made on any thread, and is then used by one at a time.
class Typeface {
public:
    /// Throws `Error` unless it is a scalable font. Of a collection, `face` chooses the face by its index ("2") or
    /// its name ("Noto Sans CJK SC", with or without the style); left empty, it is the face made for the language of
    /// text, or else the first.
    explicit Typeface(Bytes file, std::string_view face = {});
    ~Typeface();

    /// The faces that are installed with the client: the first for everything, the others for what that lacks. The
    /// setting "BuiltInFonts" lists their files, separated by ";".
    static std::span<const std::shared_ptr<Typeface>> BuiltIn();

    /// The game's code of the language that text is written in ("chs", "eng", "zh-TW"): fonts opened from then on
    /// choose their face by it. Any thread may call it.
    static void SetLanguage(std::string code);

    /// Its family and style, as the font names them.
    std::string Name() const;
    bool Has(char32_t character) const;
    LineMetrics Metrics(int size) const;

    /// A character that it lacks is drawn as its sign for a missing one.
    GlyphPicture Draw(char32_t character, int size, FontStyle style);
    /// The signed distance field, which is `spread` pixels larger than the glyph on every side. Fields are kept in
    /// the cache folder, so that a later run of the client reads back what an earlier one drew.
    GlyphPicture DrawField(char32_t character, int size, int spread);

private:
    struct State;

    GlyphPicture DrawFieldAnew(char32_t character, int size, int spread);

    std::unique_ptr<State> m_State;
};

}  // namespace noxa
