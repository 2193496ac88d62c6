/*
 * Applies a numbered style to the text component on the same object. Setting the id looks the
 * style up through TextStyleManager, then writes colour, size and gradient to the label and the
 * outline or shadow to its underlay. Styles that load later do not reach the label until
 * UpdateText is called again.
 */
#include "ui/text/styles/text_style_new.h"

#include "ui/text/styles/simple_sdf_text.h"
#include "ui/text/styles/text_style_manager.h"

namespace noxa {

namespace {

constexpr float kShadowSoftness = 0.4f;

void SetUnderlay(SimpleSdfText& label, Color color, Vector2 offset, float dilate, float softness) {
    label.SetUnderlayColor(color);
    label.SetUnderlayOffsetX(offset.x);
    label.SetUnderlayOffsetY(offset.y);
    label.SetUnderlayDilate(dilate);
    label.SetUnderlaySoftness(softness);
}

// Outline and shadow share the one underlay, which is why a style can show just one of them.
void ApplyUnderlay(SimpleSdfText& label, const TextStyleInfo& style) {
    if (style.HasOutline()) {
        SetUnderlay(label, style.outlineColor, {}, style.outlineWidth, 0);
    } else if (style.HasShadow()) {
        SetUnderlay(label, style.shadowColor, {style.offsetX, style.offsetY}, style.shadowWidth, kShadowSoftness);
    } else {
        // The label may still carry the underlay of an earlier style, so having neither must be
        // written too.
        SetUnderlay(label, Color::clear, {}, -1, 0);
    }
}

}  // namespace

void TextStyleNew::Describe(TypeBuilder<TextStyleNew>& type) {
    type.Field("_id", &TextStyleNew::m_Id, Stored | Scripted)
        .Property("id", &TextStyleNew::Id, &TextStyleNew::SetId, Scripted)
        .Method("UpdateText", &TextStyleNew::UpdateText, Scripted);
}

void TextStyleNew::SetId(int id) {
    m_Id = id;
    UpdateText();
}

void TextStyleNew::UpdateText() {
    SdfText* label = Owner().GetComponent<SdfText>();
    if (!label) return;

    const auto style = TextStyleManager::GetTextStyleInfo(m_Id);
    label->SetColor(style->color);
    // A style without a size leaves the label as it is, including a size set by an earlier style.
    if (style->hasFontSize) label->SetFontSize(static_cast<float>(style->fontSize));
    label->SetVertexGradientEnabled(style->hasGradient);
    if (style->hasGradient)
        label->SetColorGradient({style->topColor, style->topColor, style->bottomColor, style->bottomColor});
    if (auto* withUnderlay = Owner().GetComponent<SimpleSdfText>()) ApplyUnderlay(*withUnderlay, *style);
}

}  // namespace noxa
