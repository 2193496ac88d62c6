/*
 * Adapts TextGraphic to text drawn from the font's ordinary texture, with basic markup.
 * GetSettings starts from the base class's settings and adds the two overflow modes and the canvas
 * scale, which the layout needs to know how many pixels a unit covers.
 */
#include "engine/gui/text/text.h"

#include "engine/gui/canvas/canvas.h"

namespace noxa {

void Describe(TypeBuilder<HorizontalOverflow>& type) {
    type.Constant("Wrap", HorizontalOverflow::Wrap).Constant("Overflow", HorizontalOverflow::Overflow);
}

void Describe(TypeBuilder<VerticalOverflow>& type) {
    type.Constant("Truncate", VerticalOverflow::Truncate).Constant("Overflow", VerticalOverflow::Overflow);
}

void Text::Describe(TypeBuilder<Text>& type) {
    type.Property("horizontalOverflow", &Text::GetHorizontalOverflow, &Text::SetHorizontalOverflow, Stored | Scripted)
        .Property("verticalOverflow", &Text::GetVerticalOverflow, &Text::SetVerticalOverflow, Stored | Scripted)
        .Property("pixelsPerUnit", &Text::PixelsPerUnit, Scripted);
}

float Text::PixelsPerUnit() const {
    const Canvas* canvas = GetCanvas();
    // A text outside a canvas counts one pixel per unit.
    return canvas ? canvas->ScaleFactor() : 1;
}

TextSettings Text::GetSettings() const {
    TextSettings settings = TextGraphic::GetSettings();
    settings.markup = RichText() ? Markup::Basic : Markup::None;
    // The two directions are independent: a text may wrap and still run past the bottom, or stay
    // on one line and be cut.
    settings.wrap = m_Horizontal == HorizontalOverflow::Wrap;
    settings.truncate = m_Vertical == VerticalOverflow::Truncate;
    // Read from the canvas each time settings are asked for, so no copy of the scale is kept here.
    settings.pixelsPerUnit = PixelsPerUnit();
    return settings;
}

Texture* Text::MainTexture() const {
    return GetFont().GetTexture();
}

}  // namespace noxa
