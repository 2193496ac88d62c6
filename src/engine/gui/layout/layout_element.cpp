/*
 * Stores sizes set by hand and marks the layout when one changes. Its priority of 1 beats the
 * default of 0 in `Layout::Measure`, size by size, so a preferred width set here still leaves the
 * minimum to other sources.
 */
#include "engine/gui/layout/layout_element.h"

namespace noxa {

void LayoutElement::Describe(TypeBuilder<LayoutElement>& type) {
    using Self = LayoutElement;
    type.Property("ignoreLayout", &Self::IgnoreLayout, &Self::SetIgnoreLayout, Stored | Scripted)
        .Property("minWidth", &Self::MinWidth, &Self::SetMinWidth, Stored | Scripted)
        .Property("minHeight", &Self::MinHeight, &Self::SetMinHeight, Stored | Scripted)
        .Property("preferredWidth", &Self::PreferredWidth, &Self::SetPreferredWidth, Stored | Scripted)
        .Property("preferredHeight", &Self::PreferredHeight, &Self::SetPreferredHeight, Stored | Scripted)
        .Property("flexibleWidth", &Self::FlexibleWidth, &Self::SetFlexibleWidth, Stored | Scripted)
        .Property("flexibleHeight", &Self::FlexibleHeight, &Self::SetFlexibleHeight, Stored | Scripted);
}

void LayoutElement::SetIgnoreLayout(bool ignore) {
    if (Assign(m_IgnoreLayout, ignore)) MarkLayout();
}

// `field` is a member of `m_Width` or `m_Height`, so the setters share one check.
void LayoutElement::Change(float& field, float value) {
    if (Assign(field, value)) MarkLayout();
}

}  // namespace noxa
