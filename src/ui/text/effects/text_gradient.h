#pragma once

#include "engine/gui/graphics/graphic.h"

namespace noxa {

/// Gives the four corners of every character a colour each.
class TextGradient final : public MeshModifier {
public:
    static void Describe(TypeBuilder<TextGradient>& type);

    void ModifyMesh(VertexBuilder& mesh) override;

    Color topLeftColor = Color::white;
    Color topRightColor = Color::white;
    Color bottomLeftColor = Color::white;
    Color bottomRightColor = Color::white;
};

}  // namespace noxa
