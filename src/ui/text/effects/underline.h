#pragma once

#include "engine/gui/graphics/graphic.h"

namespace noxa {

/// Puts a bar directly below each line of a `Text`'s layout.
class Underline final : public MeshModifier {
public:
    static void Describe(TypeBuilder<Underline>& type);

    void ModifyMesh(VertexBuilder& mesh) override;

    float thickness = 2;
};

}  // namespace noxa
