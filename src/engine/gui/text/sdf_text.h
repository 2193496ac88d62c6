#pragma once

#include "engine/gui/text/text_graphic.h"

namespace noxa {

class Camera;

enum class TextOverflow { Overflow = 0, Ellipsis = 1, Truncate = 3 };
void Describe(TypeBuilder<TextOverflow>& type);

/// A colour for each corner of every character.
struct VertexGradient {
    static void Describe(TypeBuilder<VertexGradient>& type);

    bool operator==(const VertexGradient&) const = default;

    Color topLeft = Color::white, topRight = Color::white, bottomLeft = Color::white, bottomRight = Color::white;
};

/// Text drawn from a signed distance field: sharp at every scale, with outline and underlay from its material. It
/// understands `Markup::Extended`.
///
/// The glyphs of fallback faces share the font's texture, so a text is always one mesh with one material. The third
/// of a vertex's first coordinates is 1 for bold. Underlines and strokes are quads after those of the characters.
class SdfText : public TextGraphic {
public:
    static void Describe(TypeBuilder<SdfText>& type);

    bool WordWrapping() const { return m_WordWrapping; }
    TextOverflow OverflowMode() const { return m_Overflow; }
    /// In hundredths of the font size.
    float CharacterSpacing() const { return m_CharacterSpacing; }
    void SetWordWrapping(bool wrap) { Reflow(m_WordWrapping, wrap); }
    void SetOverflowMode(TextOverflow mode) { Reflow(m_Overflow, mode); }
    void SetCharacterSpacing(float spacing) { Reflow(m_CharacterSpacing, spacing); }

    /// The gradient multiplies the colour, except inside a colour tag.
    bool VertexGradientEnabled() const { return m_GradientEnabled; }
    VertexGradient ColorGradient() const { return m_Gradient; }
    void SetVertexGradientEnabled(bool enabled);
    void SetColorGradient(VertexGradient gradient);

    /// How many pixels of the field each quad takes in around its glyph, so that outline and underlay have room. No
    /// more than `Font::kFieldSpread` are used.
    float Padding() const { return m_Padding; }
    bool ExtraPadding() const { return m_ExtraPadding; }
    void SetExtraPadding(bool extra);
    /// Works the padding out again; call it after changing the material's values.
    virtual void UpdateMeshPadding();

    /// The box around the lines in local space, brought up to date first.
    Bounds GetBounds();

    /// Those of the latest mesh.
    const std::vector<TextLink>& Links() const { return GetLayout().Styled().links; }
    /// The index of the link under a screen point, or -1.
    int FindLink(Vector2 screenPoint, const Camera* camera) const;

    TextSettings GetSettings() const override;
    Material& DefaultMaterial() const override;
    Texture* MainTexture() const override;
    void SetMaterialDirty() override;

protected:
    /// The padding that a material needs.
    virtual float PaddingFor(const Material& material);
    /// Only stores it, so it may be called during a rebuild.
    void SetPadding(float padding) { m_Padding = padding; }

    void OnPopulateMesh(VertexBuilder& mesh) override;

private:
    void StyleQuads(VertexBuilder& mesh) const;
    void AddStrokes(VertexBuilder& mesh, bool StyledCharacter::*wanted, float height) const;

    bool m_WordWrapping = true;
    TextOverflow m_Overflow = TextOverflow::Overflow;
    float m_CharacterSpacing = 0;
    bool m_GradientEnabled = false;
    VertexGradient m_Gradient;
    bool m_ExtraPadding = false;
    float m_Padding = 0;
};

}  // namespace noxa
