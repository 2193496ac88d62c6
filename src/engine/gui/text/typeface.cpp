#include "engine/gui/text/typeface.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_MODULE_H
#include FT_OUTLINE_H
#include FT_SYNTHESIS_H

#include "engine/core/error.h"
#include "engine/core/service.h"
#include "engine/core/text.h"
#include "engine/os/files.h"
#include "engine/os/settings.h"

namespace noxa {

namespace {

constexpr std::string_view kInstalledFonts =
    "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc;/usr/share/fonts/truetype/tlwg/Loma.ttf";
constexpr float kSubpixels = 64;  // FreeType's lengths are 26.6 fixed point.

struct BuiltInFaces {
    BuiltInFaces() {
        for (const std::string& path : text::SplitNonEmpty(Settings::Text("BuiltInFonts", kInstalledFonts), ';')) {
            // Only the first is indispensable.
            if (faces.empty() || std::filesystem::exists(path)) faces.push_back(std::make_shared<Typeface>(ReadFile(path)));
        }
        if (faces.empty()) throw Error("The setting BuiltInFonts names no font");
    }

    std::vector<std::shared_ptr<Typeface>> faces;
};

GlyphPicture PictureOf(const FT_GlyphSlotRec& glyph, float advance) {
    const FT_Bitmap& bitmap = glyph.bitmap;
    const glm::ivec2 size(bitmap.width, bitmap.rows);
    GlyphPicture picture{size, {glyph.bitmap_left, glyph.bitmap_top - size.y}, advance, {}};
    for (int row = size.y - 1; row >= 0; --row) {
        const uint8_t* pixels = bitmap.buffer + row * bitmap.pitch;
        picture.pixels.insert(picture.pixels.end(), pixels, pixels + size.x);
    }
    return picture;
}

}  // namespace

// Each face has a library of its own, which is what lets it be opened on any thread.
struct Typeface::State {
    ~State() { FT_Done_FreeType(library); }

    bool Load(char32_t character, int size, FT_Int32 flags) const {
        return !FT_Set_Pixel_Sizes(face, 0, size) && !FT_Load_Char(face, character, flags | FT_LOAD_NO_BITMAP);
    }

    Bytes file;
    FT_Library library = nullptr;
    FT_Face face = nullptr;
};

Typeface::Typeface(Bytes file) : m_State(std::make_unique<State>()) {
    State& state = *m_State;
    state.file = std::move(file);
    if (FT_Init_FreeType(&state.library) ||
        FT_New_Memory_Face(state.library, state.file.data(), state.file.size(), 0, &state.face) ||
        !FT_IS_SCALABLE(state.face) || state.face->units_per_EM == 0) {
        throw Error("Not a TrueType or OpenType font");
    }
}

Typeface::~Typeface() = default;

std::span<const std::shared_ptr<Typeface>> Typeface::BuiltIn() {
    return Service<BuiltInFaces>().faces;
}

bool Typeface::Has(char32_t character) const {
    return FT_Get_Char_Index(m_State->face, character) != 0;
}

LineMetrics Typeface::Metrics(int size) const {
    const FT_FaceRec& face = *m_State->face;
    const float scale = static_cast<float>(size) / face.units_per_EM;
    return {face.ascender * scale, -face.descender * scale};
}

GlyphPicture Typeface::Draw(char32_t character, int size, FontStyle style) {
    if (!m_State->Load(character, size, FT_LOAD_TARGET_LIGHT)) return {};
    FT_GlyphSlot glyph = m_State->face->glyph;
    if (style == FontStyle::Bold || style == FontStyle::BoldAndItalic) FT_GlyphSlot_Embolden(glyph);
    if (style == FontStyle::Italic || style == FontStyle::BoldAndItalic) FT_GlyphSlot_Oblique(glyph);
    if (FT_Render_Glyph(glyph, FT_RENDER_MODE_NORMAL)) return {};
    return PictureOf(*glyph, std::round(glyph->advance.x / kSubpixels));
}

GlyphPicture Typeface::DrawField(char32_t character, int size, int spread) {
    if (!m_State->Load(character, size, FT_LOAD_NO_HINTING)) return {};
    FT_GlyphSlot glyph = m_State->face->glyph;
    const GlyphPicture blank{.advance = glyph->advance.x / kSubpixels};

    // From a bitmap, not from the outline: that is several times as fast, and overlapping contours do no harm.
    FT_Property_Set(m_State->library, "bsdf", "spread", &spread);
    if (FT_Render_Glyph(glyph, FT_RENDER_MODE_NORMAL) || glyph->bitmap.width == 0 || glyph->bitmap.rows == 0) return blank;
    if (FT_Render_Glyph(glyph, FT_RENDER_MODE_SDF)) return blank;
    return PictureOf(*glyph, blank.advance);
}

}  // namespace noxa
