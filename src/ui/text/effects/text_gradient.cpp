/*
 * Overwrites vertex colours by each vertex's place in its quad, which relies on a mesh with four
 * vertices a quad, in the order top left, top right, bottom right, bottom left.
 */
#include "ui/text/effects/text_gradient.h"

namespace noxa {

void TextGradient::Describe(TypeBuilder<TextGradient>& type) {
    type.Field("topLeftColor", &TextGradient::topLeftColor, Stored)
        .Field("topRightColor", &TextGradient::topRightColor, Stored)
        .Field("bottomLeftColor", &TextGradient::bottomLeftColor, Stored)
        .Field("bottomRightColor", &TextGradient::bottomRightColor, Stored);
}

void TextGradient::ModifyMesh(VertexBuilder& mesh) {
    const std::array corners{Color32::From(topLeftColor), Color32::From(topRightColor), Color32::From(bottomRightColor),
                             Color32::From(bottomLeftColor)};
    // Vertex 6 is the third of the second quad, as 6 % 4 = 2, and gets the bottom right colour.
    for (int i = 0; i < mesh.VertexCount(); ++i) mesh.Vertices()[i].color = corners[i % 4];
}

}  // namespace noxa
