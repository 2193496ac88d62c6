/*
 * Builds on TextGraphic to draw text from a distance field. GetSettings tells the layout how to
 * flow the text and how much padding its quads need; OnPopulateMesh then lets the base class make
 * the quads, restyles them and appends strokes. The padding is derived from the material and
 * cached in m_Padding, so a change to the material has to pass through UpdateMeshPadding to reach
 * the mesh. Links and hit tests read the layout as it last stood.
 */
#include "engine/gui/text/sdf_text.h"

#include "engine/gfx/cameras/camera.h"
#include "engine/gfx/shading/material.h"
#include "engine/gui/rect_mapping.h"
#include "engine/gui/text/sdf_shader.h"

namespace noxa {

namespace {

constexpr float kSlant = 0.21f;
// Strokes, as shares of the font size.
constexpr float kStrokeThickness = 0.07f;
// Measured from the pen, upwards. At a font size of 100 the underline's rectangle starts 16 below
// the pen and is 7 high.
constexpr float kUnderlineHeight = -0.16f;
constexpr float kStrikethroughHeight = 0.26f;
constexpr char32_t kSolidBlock = U'█';
// Pixels of the field that a smooth edge needs at small sizes, and those that extra padding adds.
constexpr float kEdgePadding = 2;
constexpr float kExtraPadding = 4;

}  // namespace

void Describe(TypeBuilder<TextOverflow>& type) {
    type.Constant("Overflow", TextOverflow::Overflow)
        .Constant("Ellipsis", TextOverflow::Ellipsis)
        .Constant("Truncate", TextOverflow::Truncate);
}

void VertexGradient::Describe(TypeBuilder<VertexGradient>& type) {
    type.ByValue()
        .Constructor<Color, Color, Color, Color>()
        .Field("topLeft", &VertexGradient::topLeft, Stored | Scripted)
        .Field("topRight", &VertexGradient::topRight, Stored | Scripted)
        .Field("bottomLeft", &VertexGradient::bottomLeft, Stored | Scripted)
        .Field("bottomRight", &VertexGradient::bottomRight, Stored | Scripted);
}

void SdfText::Describe(TypeBuilder<SdfText>& type) {
    using Self = SdfText;
    type.Property("wordWrapping", &Self::WordWrapping, &Self::SetWordWrapping, Stored | Scripted)
        .Property("overflowMode", &Self::OverflowMode, &Self::SetOverflowMode, Stored | Scripted)
        .Property("characterSpacing", &Self::CharacterSpacing, &Self::SetCharacterSpacing, Stored | Scripted)
        .Property("enableVertexGradient", &Self::VertexGradientEnabled, &Self::SetVertexGradientEnabled, Stored | Scripted)
        .Property("colorGradient", &Self::ColorGradient, &Self::SetColorGradient, Stored | Scripted)
        .Property("extraPadding", &Self::ExtraPadding, &Self::SetExtraPadding, Stored | Scripted)
        .Property("bounds", &Self::GetBounds, Scripted)
        .Property("links", &Self::Links, Scripted)
        .Method("FindLink", &Self::FindLink, Scripted)
        .Defaults(nullptr)
        .Method("UpdateMeshPadding", &Self::UpdateMeshPadding, Scripted);
}

void SdfText::SetVertexGradientEnabled(bool enabled) {
    // The gradient touches nothing but vertex colours, so the text need not flow again as it does
    // for wrapping or spacing.
    if (Assign(m_GradientEnabled, enabled)) SetVerticesDirty();
}

void SdfText::SetColorGradient(VertexGradient gradient) {
    if (Assign(m_Gradient, gradient)) SetVerticesDirty();
}

void SdfText::SetExtraPadding(bool extra) {
    // Goes by way of the material because that path works the padding out again.
    if (Assign(m_ExtraPadding, extra)) SetMaterialDirty();
}

void SdfText::UpdateMeshPadding() {
    if (Assign(m_Padding, PaddingFor(GetMaterial()))) SetVerticesDirty();
}

// Adds up how far the material's effects reach beyond the glyph, as a share of the spread, and
// converts that to pixels of the field. With a bold weight of 0.5, an outline of 0.25, the rest at
// zero and a scale of 8, the share is 0.125 + 0.25 = 0.375, which gives 3 + 2 = 5, or 9 with extra
// padding.
float SdfText::PaddingFor(const Material& material) {
    static const PropertyId kScale("_GradientScale"), kDilate("_FaceDilate"), kBold("_WeightBold"),
        kOutline("_OutlineWidth"), kOutlineSoftness("_OutlineSoftness"), kOffsetX("_UnderlayOffsetX"),
        kOffsetY("_UnderlayOffsetY"), kUnderlayDilate("_UnderlayDilate"), kUnderlaySoftness("_UnderlaySoftness");
    const auto value = [&](PropertyId id) { return material.GetFloat(id); };

    // The division by 4 mirrors the shader's factor of 0.25. Bold always counts, since a tag can
    // turn it on for part of the text.
    const float face = value(kDilate) + value(kBold) / 4;
    const float outline = value(kOutline) + value(kOutlineSoftness);
    const float underlay = value(kUnderlayDilate) + value(kUnderlaySoftness) +
                           std::max(std::abs(value(kOffsetX)), std::abs(value(kOffsetY)));
    // Outline and underlay both grow from the face, so the larger one decides. The share stops at
    // 1 because the field holds no distances beyond its spread.
    return Clamp01(face + std::max(outline, underlay)) * value(kScale) + kEdgePadding + (m_ExtraPadding ? kExtraPadding : 0);
}

Bounds SdfText::GetBounds() {
    // An inactive text is updated even when it is not marked dirty.
    if (VerticesDirty() || !IsActiveAndEnabled()) ForceMeshUpdate();
    // Without this the box of an empty text could keep its infinite starting corners.
    if (GetLayout().Characters().empty()) return {};
    Vector3 min(kInfinity, kInfinity, 0), max(-kInfinity, -kInfinity, 0);
    for (const TextLine& line : GetLayout().Lines()) {
        min = glm::min(min, Vector3(line.left, line.Bottom(), 0));
        max = glm::max(max, Vector3(line.left + line.width, line.Top(), 0));
    }
    return Bounds::MinMax(min, max);
}

int SdfText::FindLink(Vector2 screenPoint, const Camera* camera) const {
    const auto point = RectMapping::ScreenPointToLocal(GetRectTransform(), screenPoint, camera);
    // A point that misses the rectangle's plane or any character gives -1, which lies below the
    // first character of every link, so no link matches.
    const int character = point ? GetLayout().CharacterAt(*point) : -1;
    for (int i = 0; i < std::ssize(Links()); ++i) {
        const TextLink& link = Links()[i];
        // Both sides count hidden characters too, so the indexes compare directly. A link with a
        // count of 0 never matches.
        if (character >= link.firstCharacter && character < link.firstCharacter + link.characterCount) return i;
    }
    return -1;
}

TextSettings SdfText::GetSettings() const {
    TextSettings settings = TextGraphic::GetSettings();
    settings.markup = RichText() ? Markup::Extended : Markup::None;
    settings.wrap = m_WordWrapping;
    settings.ellipsis = m_Overflow == TextOverflow::Ellipsis;
    // An ellipsis also needs the text to be cut, so that mode turns on both.
    settings.truncate = settings.ellipsis || m_Overflow == TextOverflow::Truncate;
    // Converts hundredths of the font size to units: a spacing of 10 at size 30 gives 3.
    settings.characterSpacing = m_CharacterSpacing * FontSize() / 100;
    settings.distanceField = true;
    settings.fieldPadding = m_Padding;
    return settings;
}

Material& SdfText::DefaultMaterial() const {
    return DefaultSdfMaterial();
}

Texture* SdfText::MainTexture() const {
    return GetFont().FieldTexture();
}

void SdfText::SetMaterialDirty() {
    TextGraphic::SetMaterialDirty();
    // Runs after the base class has taken note of the change, as another material may need other
    // padding.
    if (IsActiveAndEnabled()) UpdateMeshPadding();
}

void SdfText::OnPopulateMesh(VertexBuilder& mesh) {
    TextGraphic::OnPopulateMesh(mesh);
    // Has to come before the strokes. It finds a vertex's character by dividing the index by four,
    // which holds only while the mesh has nothing but the characters' quads.
    StyleQuads(mesh);
    AddStrokes(mesh, &StyledCharacter::underline, kUnderlineHeight);
    AddStrokes(mesh, &StyledCharacter::strikethrough, kStrikethroughHeight);
}

void SdfText::StyleQuads(VertexBuilder& mesh) const {
    // Listed in the order of a quad's vertices, around its edge, which differs from the order of
    // the fields.
    const std::array gradient{m_Gradient.topLeft, m_Gradient.topRight, m_Gradient.bottomRight, m_Gradient.bottomLeft};
    for (int i = 0; i < mesh.VertexCount(); ++i) {
        const StyledCharacter& look = GetLayout().Styled().characters[i / 4];
        const PlacedCharacter& placed = GetLayout().Characters()[i / 4];
        UiVertex& vertex = mesh.Vertices()[i];
        // Replaces the colour instead of multiplying what is there. Characters inside a colour tag
        // keep the tag's colour.
        if (m_GradientEnabled && !look.hasOwnColor) vertex.color = Color32::From(GetColor() * gradient[i % 4]);
        if (look.kind != StyledCharacter::Kind::Glyph) continue;
        // The shader uses this 0 or 1 to choose between the normal and the bold weight.
        vertex.uv0.z = look.bold;
        // Shears around the pen's height: a vertex 20 above it moves 4.2 to the right, and one
        // below it moves to the left.
        if (look.italic) vertex.position.x += (vertex.position.y - placed.pen.y) * kSlant;
    }
}

// Adds a quad for each character that has the wanted flag, as wide as its advance. The member
// pointer lets underline and strikethrough share the code.
void SdfText::AddStrokes(VertexBuilder& mesh, bool StyledCharacter::*wanted, float height) const {
    const auto characters = GetLayout().Characters();
    for (size_t i = 0; i < characters.size(); ++i) {
        const StyledCharacter& look = GetLayout().Styled().characters[i];
        const PlacedCharacter& placed = characters[i];
        // Characters that take up no width get no stroke.
        if (!(look.*wanted) || placed.advance <= 0) continue;
        // Asked for only once a stroke is needed. If the font cannot supply the block, no strokes
        // are drawn.
        const auto solid = GetFont().GetFieldGlyph(kSolidBlock);
        if (!solid) return;

        const Rect stroke{placed.pen.x, placed.pen.y + look.size * height, placed.advance, look.size * kStrokeThickness};
        // All four corners sample the middle of the block, where the field is well inside the
        // shape, so the stroke is solid at any size. It takes the character's own colour, without
        // the gradient.
        mesh.AddGlyphRect(stroke, look.color, Rect::MinMax(solid->uv.Center(), solid->uv.Center()));
    }
}

}  // namespace noxa
