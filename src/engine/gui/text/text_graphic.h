#pragma once

#include "engine/gui/graphics/graphic.h"
#include "engine/gui/layout/layout.h"
#include "engine/gui/text/text_layout.h"

namespace noxa {

/// What `Text` and `SdfText` have in common.
///
/// Character k of the text, whatever it is (a blank, a line feed, a part of a tag), owns vertices 4k to 4k + 3 of
/// the mesh: top left, top right, bottom right, bottom left. The mesh ends early if the text is truncated.
class TextGraphic : public Graphic, public LayoutSource {
public:
    static void Describe(TypeBuilder<TextGraphic>& type);

    const std::string& GetText() const { return m_Text; }
    void SetText(std::string text) { Reflow(m_Text, std::move(text)); }

    /// The built-in font unless another was set.
    Font& GetFont() const;
    float FontSize() const { return m_FontSize; }
    FontStyle GetFontStyle() const { return m_FontStyle; }
    Alignment GetAlignment() const { return m_Alignment; }
    /// A factor of the font's line height.
    float LineSpacing() const { return m_LineSpacing; }
    /// Whether tags are markup.
    bool RichText() const { return m_RichText; }
    void SetFont(Ref<Font> font);
    void SetFontSize(float size) { Reflow(m_FontSize, size); }
    void SetFontStyle(FontStyle style) { Reflow(m_FontStyle, style); }
    void SetAlignment(Alignment alignment) { Reflow(m_Alignment, alignment); }
    void SetLineSpacing(float factor) { Reflow(m_LineSpacing, factor); }
    void SetRichText(bool rich) { Reflow(m_RichText, rich); }

    /// Without wrapping.
    virtual float PreferredWidth() const { return PreferredWidthOf(m_Text); }
    /// At the rectangle's present width.
    virtual float PreferredHeight() const { return PreferredHeightOf(m_Text); }
    /// The same for another text in this one's style.
    float PreferredWidthOf(std::string_view text) const;
    float PreferredHeightOf(std::string_view text) const;

    /// How it lays text out, for those who lay out their own.
    virtual TextSettings GetSettings() const;
    /// The layout of the latest mesh.
    const TextLayout& GetLayout() const { return m_Layout; }

    LayoutSize MeasureLayout(Axis axis) override;

protected:
    void OnPopulateMesh(VertexBuilder& mesh) override { PopulateMeshWith(m_Text, mesh); }
    /// For a class that shows something other than its text.
    void PopulateMeshWith(std::string_view text, VertexBuilder& mesh);

    void OnEnable() override;
    void OnDisable() override;

    /// For setters of what affects the layout.
    template <class T>
    void Reflow(T& field, std::type_identity_t<T> value) {
        if (!Assign(field, std::move(value)) || Owner().IsTemplate()) return;
        SetVerticesDirty();
        SetLayoutDirty();
    }

private:
    friend class ShownTexts;

    std::string m_Text;
    Ref<Font> m_Font;
    float m_FontSize = 14;
    FontStyle m_FontStyle = FontStyle::Normal;
    Alignment m_Alignment = Alignment::UpperLeft;
    float m_LineSpacing = 1;
    bool m_RichText = true;

    TextLayout m_Layout;
};

}  // namespace noxa
