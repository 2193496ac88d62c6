/*
 * Adds to a graphic's mesh a tinted, upside-down copy of the quads that reach into the reflected
 * height. ModifyMesh takes the mesh apart as a triangle list, brings each quad's corners into one
 * order and writes it back, followed by what Reflect makes of it. The setters go through Change,
 * which asks for new vertices only when a value differs noticeably.
 */
#include "ui/text/effects/ui_mirror_reflection.h"

#include "engine/gui/text/text.h"
#include "ui/text/effects/ui_vertex_util.h"

namespace noxa {

void UIMirrorReflection::Describe(TypeBuilder<UIMirrorReflection>& type) {
    using Self = UIMirrorReflection;
    type.Property("height", &Self::Height, &Self::SetHeight, Stored)
        .Property("spacing", &Self::Spacing, &Self::SetSpacing, Stored)
        .Property("startColor", &Self::StartColor, &Self::SetStartColor, Stored)
        .Property("endColor", &Self::EndColor, &Self::SetEndColor, Stored);
}

void UIMirrorReflection::Change(float& field, float value) {
    if (Approximately(field, value)) return;
    field = value;
    SetVerticesDirty();
}

void UIMirrorReflection::Change(Color& field, Color value) {
    if (Approximately(field.ToVector(), value.ToVector())) return;
    field = value;
    SetVerticesDirty();
}

void UIMirrorReflection::ModifyMesh(VertexBuilder& mesh) {
    const bool madeOfQuads = mesh.VertexCount() % 4 == 0 || mesh.VertexCount() % 6 == 0;
    // A height of 0 must stop here, since Reflect divides by it; the negated test turns away NaN
    // as well.
    if (!IsActiveAndEnabled() || !madeOfQuads || !(m_Height > 0)) return;

    const float bottom = GetRectTransform().GetRect().y;
    // In the list a, b, c, c, d, a the four corners sit at 0, 1, 2 and 4. Text quads start at the
    // top left, so their bottom left is d, at 4; other quads start at the bottom left.
    const auto corners = Owner().GetComponent<TextGraphic>() ? std::array{4, 0, 1, 2} : std::array{0, 1, 2, 4};
    UIVertexUtil::EditStream(mesh, [&](std::vector<UiVertex>& stream) {
        ScratchList<UiVertex> source;
        source.swap(stream);
        for (size_t i = 0; i + UIVertexUtil::kStreamVerticesPerQuad <= source.size();
             i += UIVertexUtil::kStreamVerticesPerQuad) {
            const Quad quad{source[i + corners[0]], source[i + corners[1]], source[i + corners[2]],
                            source[i + corners[3]]};
            UIVertexUtil::AddQuadToStream(quad, stream);
            if (const auto reflection = Reflect(quad, bottom)) UIVertexUtil::AddQuadToStream(*reflection, stream);
        }
    });
}

std::optional<UIMirrorReflection::Quad> UIMirrorReflection::Reflect(Quad quad, float bottom) const {
    auto& [bottomLeft, topLeft, topRight, bottomRight] = quad;
    const float limit = bottom + m_Height;
    if (bottomLeft.position.y > limit && bottomRight.position.y > limit) return std::nullopt;

    if (topLeft.position.y > limit || topRight.position.y > limit) {
        // Finds where a side edge meets the limit: from y 40 to 60 with a limit of 50, t is 0.5. A
        // level edge would divide by 0, so it keeps its end.
        const auto cut = [limit](const UiVertex& low, const UiVertex& high) {
            const float span = high.position.y - low.position.y;
            return span == 0 ? high : UIVertexUtil::Lerp(low, high, (limit - low.position.y) / span);
        };
        topLeft = cut(bottomLeft, topLeft);
        topRight = cut(bottomRight, topRight);
    }
    for (UiVertex& vertex : quad) {
        const Color tint = Lerp(m_StartColor, m_EndColor, (vertex.position.y - bottom) / m_Height);
        vertex.color = Color32::From(vertex.color.ToColor() * tint);
        // Comes after the tint, which needs the unmirrored height. With bottom 10 and spacing 5, y
        // 30 goes to 20 - 5 - 30 = -15.
        vertex.position.y = 2 * bottom - m_Spacing - vertex.position.y;
    }
    // Mirroring turned top into bottom, so the corners change places to keep the order of Quad.
    return Quad{topLeft, bottomLeft, bottomRight, topRight};
}

}  // namespace noxa
