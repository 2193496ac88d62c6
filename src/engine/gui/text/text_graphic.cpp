/*
 * Links a text component to its layout: it gathers the component's fields into `TextSettings`,
 * builds a `TextLayout` from them and uses the result for measuring or for the mesh. Measuring
 * builds a throwaway layout, so the one that `GetLayout` returns changes only when
 * `PopulateMeshWith` runs. Enabled texts also stand in one shared set, through which a font whose
 * texture was rebuilt marks their vertices dirty.
 */
#include "engine/gui/text/text_graphic.h"

#include <set>

#include "engine/core/service.h"

namespace noxa {

/// The enabled texts, which are rebuilt when the glyphs of their font move.
class ShownTexts {
public:
    ShownTexts() {
        Font::TextureRebuilt().Connect([this](Font& font) {
            // Goes over a copy, so that the set may change while texts are being marked. A text
            // without a font of its own is marked for any dynamic font.
            for (const Ref<TextGraphic>& text : std::vector(texts.begin(), texts.end())) {
                if (text && (text->m_Font ? text->m_Font == &font : font.IsDynamic())) text->SetVerticesDirty();
            }
        });
    }

    std::set<Ref<TextGraphic>> texts;
};

namespace {

Vector2 SizeOf(std::string_view text, TextSettings settings) {
    // A truncated layout would leave the dropped lines out of its size, and the preferred size has
    // to count them.
    settings.truncate = false;
    TextLayout layout;
    layout.Build(text, settings);
    return layout.Size();
}

}  // namespace

void TextGraphic::Describe(TypeBuilder<TextGraphic>& type) {
    using Self = TextGraphic;
    type.Property("text", &Self::GetText, &Self::SetText, Stored | Scripted)
        .Property("font", &Self::GetFont, &Self::SetFont, Stored | Scripted)
        .Property("fontSize", &Self::FontSize, &Self::SetFontSize, Stored | Scripted)
        .Property("fontStyle", &Self::GetFontStyle, &Self::SetFontStyle, Stored | Scripted)
        .Property("alignment", &Self::GetAlignment, &Self::SetAlignment, Stored | Scripted)
        .Property("lineSpacing", &Self::LineSpacing, &Self::SetLineSpacing, Stored | Scripted)
        .Property("richText", &Self::RichText, &Self::SetRichText, Stored | Scripted)
        .Property("preferredWidth", &Self::PreferredWidth, Scripted)
        .Property("preferredHeight", &Self::PreferredHeight, Scripted)
        .Property("lineCount", [](Self& self) { return self.GetLayout().Lines().size(); }, Scripted);
}

Font& TextGraphic::GetFont() const {
    return m_Font ? *m_Font : Font::BuiltIn();
}

void TextGraphic::SetFont(Ref<Font> font) {
    Reflow(m_Font, std::move(font));
}

float TextGraphic::PreferredWidthOf(std::string_view text) const {
    TextSettings settings = GetSettings();
    // Without wrapping a line ends only at a line break, so x is the width of the widest
    // paragraph.
    settings.wrap = false;
    return SizeOf(text, settings).x;
}

float TextGraphic::PreferredHeightOf(std::string_view text) const {
    return SizeOf(text, GetSettings()).y;
}

TextSettings TextGraphic::GetSettings() const {
    return {.font = &GetFont(),
            .fontSize = m_FontSize,
            .style = m_FontStyle,
            .color = GetColor(),
            .area = PixelAdjustedRect(),
            .alignment = m_Alignment,
            .lineSpacing = m_LineSpacing};
}

LayoutSize TextGraphic::MeasureLayout(Axis axis) {
    return {0, axis == Axis::Horizontal ? PreferredWidth() : PreferredHeight(), -1};
}

void TextGraphic::PopulateMeshWith(std::string_view text, VertexBuilder& mesh) {
    m_Layout.Build(text, GetSettings());
    const auto characters = m_Layout.Characters();
    // The bound is the number of placed characters, which truncation can make smaller than that of
    // the styled ones. Characters that draw nothing get a quad too, or the vertices of all later
    // ones would shift.
    for (size_t i = 0; i < characters.size(); ++i) {
        mesh.AddGlyphRect(characters[i].quad, m_Layout.Styled().characters[i].color, characters[i].uv);
    }
}

void TextGraphic::OnEnable() {
    Service<ShownTexts>().texts.insert(this);
    Graphic::OnEnable();
}

void TextGraphic::OnDisable() {
    Service<ShownTexts>().texts.erase(this);
    Graphic::OnDisable();
}

}  // namespace noxa
