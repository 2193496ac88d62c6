/*
 * Supplies the box, advance and texture coordinates of characters, from a typeface drawn on demand
 * into atlases or from a fixed table over a picture; whether m_Face is set decides which. On the
 * dynamic path, GetGlyph and GetFieldGlyph go through Fetch, which draws a missing glyph and
 * announces it when the atlas reports a rebuild. On the bitmap path, BitmapGlyph looks characters
 * up in m_CharacterIndex, which IndexCharacters must rebuild whenever m_Characters is replaced.
 */
#include "engine/gui/text/font.h"

#include "engine/assets/importer.h"
#include "engine/core/service.h"
#include "engine/core/text.h"
#include "engine/gfx/resources/texture.h"
#include "engine/gfx/shading/built_in_shaders.h"
#include "engine/gfx/shading/material.h"
#include "engine/gui/text/glyph_atlas.h"
#include "engine/reflect/type_builder.h"

namespace noxa {

namespace {

// Shared by all fonts. The one signal serves them all, so listeners have to look at the font that
// it passes.
struct FontState {
    Ref<Font> builtIn;
    Signal<Font&> textureRebuilt;
};

std::function<void(ImportSink&)> ImportFontFile(const AssetFile& file) {
    const Json& face = file.settings["face"];
    // The face may be given as text or as a number, and a number is passed on as its digits: 1
    // becomes "1".
    const std::string choice = face.IsNull() ? "" : face.IsString() ? face.AsString() : std::to_string(face.AsInteger());
    // The typeface is created here, before the returned function runs; that function only wraps it
    // in a font. It is held by a shared pointer because std::function needs a callable that can be
    // copied.
    return [face = std::make_shared<Typeface>(file.bytes, choice)](ImportSink& sink) { sink.Add(Font::FromFace(face)); };
}

}  // namespace

void Describe(TypeBuilder<FontStyle>& type) {
    type.Constant("Normal", FontStyle::Normal)
        .Constant("Bold", FontStyle::Bold)
        .Constant("Italic", FontStyle::Italic)
        .Constant("BoldAndItalic", FontStyle::BoldAndItalic);
}

void Glyph::Describe(TypeBuilder<Glyph>& type) {
    type.Field("box", &Glyph::box, Scripted | ReadOnly)
        .Field("advance", &Glyph::advance, Scripted | ReadOnly)
        .Field("uv", &Glyph::uv, Scripted | ReadOnly)
        .Property("bearing", &Glyph::Bearing, Scripted);
}

void Font::Character::Describe(TypeBuilder<Character>& type) {
    type.Field("character", &Character::character, Stored)
        .Field("rect", &Character::rect, Stored)
        .Field("offset", &Character::offset, Stored)
        .Field("advance", &Character::advance, Stored);
}

void Font::Describe(TypeBuilder<Font>& type) {
    type.Field("fontSize", &Font::m_Size, Stored | Scripted | ReadOnly)
        .Field("picture", &Font::m_Picture, Stored)
        .Field("ascent", &Font::m_Ascent, Stored)
        .Field("descent", &Font::m_Descent, Stored)
        .Field("characters", &Font::m_Characters, Stored)
        .AfterLoad(&Font::IndexCharacters)
        .Property("dynamic", &Font::IsDynamic, Scripted)
        .Property("texture", &Font::GetTexture, Scripted)
        .Property("material", &Font::GetMaterial, Scripted)
        .StaticProperty("builtIn", &Font::BuiltIn, Scripted)
        .Method("RequestCharacters", &Font::RequestCharacters, Scripted)
        .Defaults(0, FontStyle::Normal)
        .Method("GetGlyph", &Font::GetGlyph, Scripted)
        .Defaults(0, FontStyle::Normal)
        .Method("HasCharacter", &Font::HasCharacter, Scripted);
}

Font& Font::BuiltIn() {
    // Created at the first call and then kept by the service, so later calls return the same font.
    Ref<Font>& font = Service<FontState>().builtIn;
    if (!font) {
        font = FromFace(Typeface::BuiltIn().front());
        font->SetName("Built-in Font");
    }
    return *font;
}

Font& Font::FromFace(std::shared_ptr<Typeface> face) {
    Font& font = Create<Font>();
    font.m_Face = std::move(face);
    return font;
}

Font& Font::FromPicture(Texture& picture, int size, std::vector<Character> characters) {
    Font& font = Create<Font>();
    font.m_Picture = picture;
    font.m_Size = size;
    font.m_Characters = std::move(characters);
    // Ascent and descent are still 0 here, so this also measures them from the characters.
    font.IndexCharacters();
    return font;
}

void Font::RegisterFormats() {
    for (const char* extension : {".ttf", ".ttc", ".otf"}) Importers::Add(extension, &ImportFontFile);
    Importers::AddBuiltIn("font", []() -> Object& { return BuiltIn(); });
}

Signal<Font&>& Font::TextureRebuilt() {
    return Service<FontState>().textureRebuilt;
}

Font::Font() : m_Atlas(std::make_unique<GlyphAtlas>(0)), m_FieldAtlas(std::make_unique<GlyphAtlas>(kFieldSpread)) {}

// Defined here because the header only declares GlyphAtlas, and destroying the unique pointers
// needs the whole type.
Font::~Font() = default;

// The signal lives in FontState, so it is fired only while that service exists, and before the
// atlases are released.
void Font::Dispose() {
    // Texts that still use it fall back on the built-in font.
    if (FindService<FontState>()) TextureRebuilt().Fire(*this);
    m_Atlas->Release();
    m_FieldAtlas->Release();
    if (m_Material) m_Material->DestroyImmediate();
}

void Font::IndexCharacters() {
    // Stored metrics take precedence; the characters are measured only when both values are 0.
    const bool measure = m_Ascent == 0 && m_Descent == 0;
    m_CharacterIndex.clear();
    for (size_t i = 0; i < m_Characters.size(); ++i) {
        const Character& each = m_Characters[i];
        // Only the first code point of the string becomes the key, and a later duplicate replaces
        // an earlier one. An entry with an empty string cannot be looked up, but still counts for
        // the metrics.
        if (size_t offset = 0; !each.character.empty()) m_CharacterIndex[text::Next(each.character, offset)] = i;
        if (!measure) continue;
        // A glyph 12 high whose bottom is at -3 reaches 9 above the base line and 3 below it.
        m_Ascent = std::max(m_Ascent, each.offset.y + each.rect.height);
        m_Descent = std::max(m_Descent, -each.offset.y);
    }
}

LineMetrics Font::Metrics(int size) const {
    return m_Face ? m_Face->Metrics(size > 0 ? size : m_Size) : LineMetrics{m_Ascent, m_Descent};
}

bool Font::HasCharacter(char32_t character) const {
    // If no face has the character, FaceFor returns the font's own one, which then answers no.
    return m_Face ? FaceFor(character).Has(character) : m_CharacterIndex.contains(character);
}

// Needs m_Face, so callers check for a dynamic font first. The font's own face wins over the
// built-in ones, and it is also the last resort, so that there is always a face to draw with.
Typeface& Font::FaceFor(char32_t character) const {
    if (m_Face->Has(character)) return *m_Face;
    for (const auto& fallback : Typeface::BuiltIn()) {
        if (fallback->Has(character)) return *fallback;
    }
    return *m_Face;
}

void Font::RequestCharacters(std::string_view characters, int size, FontStyle style) {
    // The glyphs are dropped, as only their place in the atlas matters. Next moves the offset on,
    // which ends the loop.
    for (size_t offset = 0; offset < characters.size();) GetGlyph(text::Next(characters, offset), size, style);
}

std::optional<Glyph> Font::GetGlyph(char32_t character, int size, FontStyle style) {
    if (!m_Face) return BitmapGlyph(character);
    const int wanted = size > 0 ? size : m_Size;
    const int drawn = Clamp(wanted, 1, kLargestSize);
    // Packs the character into the high 32 bits, then the size, then two bits of style, so that no
    // two combinations share a key. Size 20 in bold gives 20 * 4 + 1 = 81 in the low half.
    const uint64_t key = uint64_t{character} << 32 | drawn << 2 | (static_cast<int>(style) & 3);
    Glyph glyph = Fetch(*m_Atlas, key, [&] { return FaceFor(character).Draw(character, drawn, style); });

    // A wanted size of 512 is drawn at 256 and stretched by 2. Box and advance grow while the
    // texture coordinates stay, and all sizes above the limit share one atlas entry. The lower
    // limit of 1 keeps this from dividing by zero.
    const float stretch = static_cast<float>(wanted) / drawn;
    glyph.box = Rect::MinMax(glyph.box.Min() * stretch, glyph.box.Max() * stretch);
    glyph.advance *= stretch;
    return glyph;
}

std::optional<Glyph> Font::GetFieldGlyph(char32_t character) {
    if (!m_Face) return BitmapGlyph(character);
    // Field glyphs have one size and no style, so the character alone is the key. Their own atlas
    // keeps these keys apart from those of GetGlyph.
    return Fetch(*m_FieldAtlas, character, [&] { return FaceFor(character).DrawField(character, kFieldSize, kFieldSpread); });
}

// Calls draw only for a glyph that the atlas does not have yet. Glyphs fetched earlier may hold
// outdated coordinates once the signal has fired.
template <class Draw>
Glyph Font::Fetch(GlyphAtlas& atlas, uint64_t key, Draw draw) {
    if (const auto known = atlas.Find(key)) return *known;
    if (atlas.Add(key, draw())) {
        // Raised before the signal, so that listeners already see the new number.
        ++m_Generation;
        TextureRebuilt().Fire(*this);
    }
    // Looked up only after the signal, since a listener may ask for more glyphs and make the atlas
    // move them again. If the atlas does not hold the glyph, an empty one is returned.
    return atlas.Find(key).value_or(Glyph{});
}

std::optional<Glyph> Font::BitmapGlyph(char32_t character) const {
    const auto found = m_CharacterIndex.find(character);
    if (found == m_CharacterIndex.end() || !m_Picture) return std::nullopt;
    const Character& each = m_Characters[found->second];
    const Vector2 texel = m_Picture->TexelSize();
    // The box keeps the size in the picture, whatever size was asked for. Multiplying by the texel
    // size turns pixels into fractions: 64 in a picture 256 wide becomes 0.25.
    return Glyph{Rect::MinMax(each.offset, each.offset + each.rect.Size()), each.advance,
                 Rect::MinMax(each.rect.Min() * texel, each.rect.Max() * texel)};
}

Texture* Font::GetTexture() {
    return m_Face ? &m_Atlas->GetTexture() : m_Picture.Get();
}

Texture* Font::FieldTexture() {
    // A bitmap font has a single picture for both uses, and this is null if it has none.
    return m_Face ? &m_FieldAtlas->GetTexture() : m_Picture.Get();
}

Material& Font::GetMaterial() {
    if (!m_Material) m_Material = Create<Material>(&BuiltInShaders::Get("Builtin/UI"));
    // Set at every call, so that the material follows the texture that the font has now.
    m_Material->SetMainTexture(GetTexture());
    return *m_Material;
}

}  // namespace noxa
