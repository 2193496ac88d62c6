/*
 * Draws one bar below each laid-out line that has vertices. ModifyMesh turns a line's range of
 * characters into a range of the triangle list, measures it and appends a bar, styled after the
 * line's first vertex but in the label's colour.
 */
#include "ui/text/effects/underline.h"

#include "engine/gui/text/text.h"
#include "ui/text/effects/ui_vertex_util.h"
#include "ui/text/solid_glyph.h"

namespace noxa {

void Underline::Describe(TypeBuilder<Underline>& type) {
    type.Field("thickness", &Underline::thickness, Stored);
}

void Underline::ModifyMesh(VertexBuilder& mesh) {
    const Text* label = Owner().GetComponent<Text>();
    if (!label || !IsActiveAndEnabled()) return;

    const Vector2 solid = SolidGlyphUv(label->GetFont());
    UIVertexUtil::EditStream(mesh, [&](std::vector<UiVertex>& stream) {
        // Taken before bars are appended, so that a line beyond the end of the mesh cannot pick up
        // an earlier line's bar.
        const size_t textVertices = stream.size();
        const auto vertexOf = [&](size_t character) {
            return std::min(character * UIVertexUtil::kStreamVerticesPerQuad, textVertices);
        };
        for (const TextLine& line : label->GetLayout().Lines()) {
            // Characters 5 to 7 give vertices 30 to 48, the end not included.
            const size_t first = vertexOf(line.firstCharacter),
                         end = vertexOf(line.firstCharacter + line.characterCount);
            // BoundsOf needs at least one vertex.
            if (first >= end) continue;

            const Bounds bounds = UIVertexUtil::BoundsOf(std::span(stream).subspan(first, end - first));
            UiVertex model = stream[first];
            model.position.z = bounds.Max().z;
            model.color = Color32::From(label->GetColor());
            model.uv1 = {solid, 0, 0};
            const Rect bar{bounds.Min().x, bounds.Min().y - thickness, bounds.Size().x, thickness};
            UIVertexUtil::AddBarToStream(bar, model, solid, stream);
        }
    });
}

}  // namespace noxa
