#pragma once

#include "engine/gui/text/text_graphic.h"

namespace noxa {

enum class HorizontalOverflow { Wrap, Overflow };
enum class VerticalOverflow { Truncate, Overflow };
void Describe(TypeBuilder<HorizontalOverflow>& type);
void Describe(TypeBuilder<VerticalOverflow>& type);

/// Plain text: its glyphs are rasterised at the size at which they show. It understands `Markup::Basic`.
class Text : public TextGraphic {
public:
    static void Describe(TypeBuilder<Text>& type);

    HorizontalOverflow GetHorizontalOverflow() const { return m_Horizontal; }
    VerticalOverflow GetVerticalOverflow() const { return m_Vertical; }
    void SetHorizontalOverflow(HorizontalOverflow mode) { Reflow(m_Horizontal, mode); }
    void SetVerticalOverflow(VerticalOverflow mode) { Reflow(m_Vertical, mode); }

    /// The glyphs' pixels to a local unit.
    float PixelsPerUnit() const;

    TextSettings GetSettings() const override;
    Texture* MainTexture() const override;

private:
    HorizontalOverflow m_Horizontal = HorizontalOverflow::Wrap;
    VerticalOverflow m_Vertical = VerticalOverflow::Truncate;
};

}  // namespace noxa
