/*
 * Moves a label's quads sideways by a shift that depends on a character's place in its line.
 * ModifyMesh splits the text at line feeds and walks the mesh in step with it, four vertices a
 * character, while ShiftOf turns place and line length into a distance.
 */
#include "ui/text/effects/text_spacing.h"

#include "engine/core/log.h"
#include "engine/core/text.h"
#include "engine/gui/text/text.h"

namespace noxa {

void Describe(TypeBuilder<TextSpacing::Anchor>& type) {
    using enum TextSpacing::Anchor;
    type.Constant("Left", Left).Constant("Center", Center).Constant("Right", Right);
}

void TextSpacing::Describe(TypeBuilder<TextSpacing>& type) {
    type.Field("spacing", &TextSpacing::spacing, Stored).Field("alignment", &TextSpacing::alignment, Stored);
}

void TextSpacing::OnCreate() {
    if (!Owner().GetComponent<Text>()) Log::Error("Missing Text component");
}

void TextSpacing::ModifyMesh(VertexBuilder& mesh) {
    const Text* label = Owner().GetComponent<Text>();
    if (!IsActiveAndEnabled() || !label) return;

    int first = 0;
    for (const std::string& line : text::Split(label->GetText(), '\n')) {
        const int length = static_cast<int>(text::Length(line));
        for (int i = 0; i < 4 * length && first + i < mesh.VertexCount(); ++i) {
            mesh.Vertices()[first + i].position.x += ShiftOf(i / 4, length);
        }
        // After a first line of two characters, the next one starts at vertex 4 * (2 + 1) = 12.
        first += 4 * (length + 1);  // The line feed has a quad too.
    }
}

// For three characters and spacing 2, Left shifts by 0, 2, 4, Center by -2, 0, 2 and Right by -4,
// -2, 0.
float TextSpacing::ShiftOf(int character, int lineLength) const {
    switch (alignment) {
        case Anchor::Left: return spacing * character;
        case Anchor::Center: return spacing * (character - (lineLength - 1) * 0.5f);
        case Anchor::Right: return spacing * (character - (lineLength - 1));
    }
    return 0;
}

}  // namespace noxa
