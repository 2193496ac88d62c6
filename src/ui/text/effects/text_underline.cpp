/*
 * Walks a label's quads in order and tracks the edges of the current line. A quad whose right edge
 * lies left of the previous one's starts a new line, so the finished line gets its bar then; the
 * last line gets its bar after the loop.
 */
#include "ui/text/effects/text_underline.h"

#include "engine/gui/text/text.h"
#include "ui/text/solid_glyph.h"

namespace noxa {

void TextUnderline::Describe(TypeBuilder<TextUnderline>& type) {
    type.Field("offset", &TextUnderline::offset, Stored).Field("weight", &TextUnderline::weight, Stored);
}

void TextUnderline::ModifyMesh(VertexBuilder& mesh) {
    const Text* label = Owner().GetComponent<Text>();
    // Counted before any bar is added, so that the loop does not take bars for characters.
    const int quads = mesh.VertexCount() / 4;
    if (!label || label->GetText().empty() || quads == 0) return;

    const Vector2 solid = SolidGlyphUv(label->GetFont());
    float left = mesh.At(0).position.x, right = left, bottom = mesh.At(0).position.y;
    const auto underline = [&] {
        // With offset -2 and weight 2 the bar reaches from bottom - 4 to bottom - 2.
        mesh.AddGlyphRect({left, bottom + offset - weight, right - left, weight}, Color32::From(label->GetColor()),
                          Rect::MinMax(solid, solid));
    };

    for (int quad = 0; quad < quads; ++quad) {
        const float quadRight = mesh.At(4 * quad + 1).position.x;
        if (right > quadRight) {
            underline();
            left = mesh.At(4 * quad).position.x;
        }
        bottom = std::min(bottom, std::trunc(mesh.At(4 * quad + 2).position.y));
        right = quadRight;
    }
    underline();
}

}  // namespace noxa
