#pragma once

#include "engine/gui/graphics/graphic.h"

namespace noxa {

/// Spreads the characters of a `Text`, keeping each line's left edge, centre or right edge where it is. Only line
/// feeds begin a line; it does not see wrapping.
class TextSpacing final : public MeshModifier {
public:
    enum class Anchor { Left, Center, Right };

    static void Describe(TypeBuilder<TextSpacing>& type);

    void ModifyMesh(VertexBuilder& mesh) override;

    float spacing = 1;
    Anchor alignment = Anchor::Left;

private:
    void OnCreate() override;
    float ShiftOf(int character, int lineLength) const;
};

void Describe(TypeBuilder<TextSpacing::Anchor>& type);

}  // namespace noxa
