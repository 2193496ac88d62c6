/*
 * Takes the centre of the full block in a dynamic font and of the underscore in others, or a
 * default vector if the glyph is missing.
 */
#include "ui/text/solid_glyph.h"

#include "engine/gui/text/font.h"

namespace noxa {

Vector2 SolidGlyphUv(Font& font) {
    const auto glyph = font.GetGlyph(font.IsDynamic() ? U'█' : U'_');
    return glyph ? glyph->uv.Center() : Vector2();
}

}  // namespace noxa
