/*
 * Multiplies the texture coordinates along the chosen axis, so that with 3 repeats a range of 0 to
 * 1 becomes 0 to 3, while the other axis keeps its range.
 */
#include "ui/text/effects/ui_image_repect.h"

namespace noxa {

void Describe(TypeBuilder<UIImageRepect::Direction>& type) {
    using enum UIImageRepect::Direction;
    type.Constant("LeftToRight", LeftToRight)
        .Constant("RightToLeft", RightToLeft)
        .Constant("BottomToTop", BottomToTop)
        .Constant("TopToBottom", TopToBottom);
}

void UIImageRepect::Describe(TypeBuilder<UIImageRepect>& type) {
    type.Field("direction", &UIImageRepect::direction, Stored).Field("repeats", &UIImageRepect::repeats, Stored);
}

void UIImageRepect::ModifyMesh(VertexBuilder& mesh) {
    // The comparison needs the enum to list the two vertical directions last.
    const Vector2 scale = direction >= Direction::BottomToTop ? Vector2(1, repeats) : Vector2(repeats, 1);
    for (UiVertex& vertex : mesh.Vertices()) vertex.uv0 = {Vector2(vertex.uv0) * scale, 0, 0};
}

}  // namespace noxa
