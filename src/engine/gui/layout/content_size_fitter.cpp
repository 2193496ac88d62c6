/*
 * Resizes a rectangle, separately per axis, to the minimum or preferred size that
 * `Layout::Measure` finds on its own object.
 */
#include "engine/gui/layout/content_size_fitter.h"

namespace noxa {

void Describe(TypeBuilder<FitMode>& type) {
    type.Constant("Unconstrained", FitMode::Unconstrained)
        .Constant("MinSize", FitMode::MinSize)
        .Constant("PreferredSize", FitMode::PreferredSize);
}

void ContentSizeFitter::Describe(TypeBuilder<ContentSizeFitter>& type) {
    using Self = ContentSizeFitter;
    type.Property("horizontalFit", &Self::HorizontalFit, &Self::SetHorizontalFit, Stored | Scripted)
        .Property("verticalFit", &Self::VerticalFit, &Self::SetVerticalFit, Stored | Scripted);
}

void ContentSizeFitter::SetHorizontalFit(FitMode mode) {
    if (Assign(m_Fit[0], mode)) MarkLayout();
}

void ContentSizeFitter::SetVerticalFit(FitMode mode) {
    if (Assign(m_Fit[1], mode)) MarkLayout();
}

// `PlacesChildren` stays false here, so this runs ahead of a layout group on the same object,
// which then places its children in the new size.
void ContentSizeFitter::ApplyLayout(Axis axis) {
    const FitMode mode = m_Fit[IndexOf(axis)];
    if (mode == FitMode::Unconstrained) return;
    RectTransform& rect = GetRectTransform();
    // A layout group answers with what its `PrepareLayout` stored, so that must have run for this
    // axis first.
    const LayoutSize wish = Layout::Measure(rect, axis);
    rect.SetSizeWithCurrentAnchors(axis, mode == FitMode::MinSize ? wish.min : wish.preferred);
}

}  // namespace noxa
