#pragma once

#include "engine/gui/graphics/graphic.h"

namespace noxa {

/// Mirrors the lower part of a graphic below it, fading from one tint to another.
class UIMirrorReflection final : public MeshModifier {
public:
    static void Describe(TypeBuilder<UIMirrorReflection>& type);

    /// How much is reflected, from the bottom edge up; nothing for 0 or less.
    float Height() const { return m_Height; }
    /// The gap between the bottom edge and the reflection.
    float Spacing() const { return m_Spacing; }
    Color StartColor() const { return m_StartColor; }
    Color EndColor() const { return m_EndColor; }
    void SetHeight(float height) { Change(m_Height, height); }
    void SetSpacing(float spacing) { Change(m_Spacing, spacing); }
    void SetStartColor(Color color) { Change(m_StartColor, color); }
    void SetEndColor(Color color) { Change(m_EndColor, color); }

    void ModifyMesh(VertexBuilder& mesh) override;

private:
    using Quad = std::array<UiVertex, 4>;  // Bottom left, top left, top right, bottom right.

    void Change(float& field, float value);
    void Change(Color& field, Color value);
    std::optional<Quad> Reflect(Quad quad, float bottom) const;

    float m_Height = 50;
    float m_Spacing = 50;
    Color m_StartColor{1, 1, 1, 0.75f};
    Color m_EndColor{1, 1, 1, 0};
};

}  // namespace noxa
