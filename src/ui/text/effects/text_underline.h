#pragma once

#include "engine/gui/graphics/graphic.h"

namespace noxa {

/// Underlines a `Text`, telling its lines from the quads alone. Each line's bar lies below the lowest character so far.
class TextUnderline final : public MeshModifier {
public:
    static void Describe(TypeBuilder<TextUnderline>& type);

    void ModifyMesh(VertexBuilder& mesh) override;

    float offset = -2;
    float weight = 2;
};

}  // namespace noxa
