#pragma once

#include <memory>

#include "engine/assets/asset.h"
#include "engine/core/signal.h"
#include "engine/math/geometry.h"

namespace noxa {

class GlyphAtlas;
class Material;
class Texture;
class Typeface;

enum class FontStyle { Normal, Bold, Italic, BoldAndItalic };
void Describe(TypeBuilder<FontStyle>& type);

/// One character of a font at one size, in pixels from the pen on the base line, y up.
struct Glyph {
    static void Describe(TypeBuilder<Glyph>& type);

    /// From the pen to the left edge.
    float Bearing() const { return box.x; }
    Vector2 UvBottomLeft() const { return uv.Min(); }
    Vector2 UvTopLeft() const { return {uv.x, uv.y + uv.height}; }
    Vector2 UvTopRight() const { return uv.Max(); }
    Vector2 UvBottomRight() const { return {uv.x + uv.width, uv.y}; }

    Rect box;
    float advance = 0;
    Rect uv;
};

/// The extent of a line above and below its base line, in pixels; both are positive.
struct LineMetrics {
    float Height() const { return ascent + descent; }

    float ascent = 0;
    float descent = 0;
};

/// The glyphs of texts. A dynamic font rasterises them from a font file as they are asked for, at any size, and
/// borrows what its file lacks from the built-in faces. A bitmap font has a fixed set at one size in a picture.
class Font final : public Asset {
public:
    /// One glyph of a bitmap font.
    struct Character {
        static void Describe(TypeBuilder<Character>& type);

        std::string character;
        Rect rect;       ///< In the picture, in pixels from its bottom left.
        Vector2 offset;  ///< From the pen to the glyph's bottom left.
        float advance = 0;
    };

    /// Distance-field glyphs are rasterised at this size, and their field reaches so many pixels from the outline.
    static constexpr int kFieldSize = 48;
    static constexpr int kFieldSpread = 8;
    /// Larger glyphs are rasterised at this size and stretched.
    static constexpr int kLargestSize = 256;

    static void Describe(TypeBuilder<Font>& type);

    /// Needs no content. Content refers to it as "builtin:font".
    static Font& BuiltIn();
    static Font& FromFace(std::shared_ptr<Typeface> face);
    static Font& FromPicture(Texture& picture, int size, std::vector<Character> characters);

    /// Makes the built-in font and the font file formats known to content.
    static void RegisterFormats();

    /// Fires when a font's glyphs have moved in its texture: whatever holds their coordinates must ask again.
    static Signal<Font&>& TextureRebuilt();

    Font();

    bool IsDynamic() const { return m_Face != nullptr; }
    /// The size of a bitmap font, and the one that size 0 means for a dynamic font.
    int FontSize() const { return m_Size; }
    /// A bitmap font ignores size and style, here and below.
    LineMetrics Metrics(int size = 0) const;
    bool HasCharacter(char32_t character) const;

    /// Puts the glyphs of a text into the texture ahead of their use.
    void RequestCharacters(std::string_view characters, int size = 0, FontStyle style = FontStyle::Normal);
    /// Rasterises it if need be. For a character that it lacks, a dynamic font gives a box and a bitmap font none.
    std::optional<Glyph> GetGlyph(char32_t character, int size = 0, FontStyle style = FontStyle::Normal);
    /// White, with the glyphs in its alpha. It stays the same object when it grows.
    Texture* GetTexture();
    /// Draws the texture in the vertex colour.
    Material& GetMaterial();

    /// The same two for the distance field, whose alpha is one half on the outline. A glyph has `kFieldSize`, and
    /// its box leaves out the spread around it. A bitmap font gives its own glyphs, which then hold a field.
    std::optional<Glyph> GetFieldGlyph(char32_t character);
    Texture* FieldTexture();

    /// Changes whenever `TextureRebuilt` fires for this font.
    uint32_t Generation() const { return m_Generation; }

private:
    ~Font() override;

    void Dispose() override;
    void IndexCharacters();
    std::optional<Glyph> BitmapGlyph(char32_t character) const;
    template <class Draw>
    Glyph Fetch(GlyphAtlas& atlas, uint64_t key, Draw draw);
    Typeface& FaceFor(char32_t character) const;

    int m_Size = 16;
    uint32_t m_Generation = 0;
    Ref<Material> m_Material;

    std::shared_ptr<Typeface> m_Face;
    std::unique_ptr<GlyphAtlas> m_Atlas;
    std::unique_ptr<GlyphAtlas> m_FieldAtlas;

    Ref<Texture> m_Picture;
    float m_Ascent = 0;  // These two are 0 if the characters are to tell.
    float m_Descent = 0;
    std::vector<Character> m_Characters;
    std::unordered_map<char32_t, size_t> m_CharacterIndex;
};

}  // namespace noxa
