#pragma once

#include "engine/gui/graphics/graphic.h"

namespace noxa {

/// Repeats an image's texture along one axis. The texture itself must wrap.
class UIImageRepect final : public MeshModifier {
public:
    enum class Direction { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

    static void Describe(TypeBuilder<UIImageRepect>& type);

    void ModifyMesh(VertexBuilder& mesh) override;

    Direction direction = Direction::LeftToRight;
    float repeats = 1;
};

void Describe(TypeBuilder<UIImageRepect::Direction>& type);

}  // namespace noxa
