#pragma once

#include "engine/gui/layout/layout.h"

namespace noxa {

enum class FitMode { Unconstrained, MinSize, PreferredSize };
void Describe(TypeBuilder<FitMode>& type);

/// Sizes its rectangle to what the text, image or layout group on its object asks for.
class ContentSizeFitter final : public UiComponent, public LayoutController {
public:
    static void Describe(TypeBuilder<ContentSizeFitter>& type);

    FitMode HorizontalFit() const { return m_Fit[0]; }
    FitMode VerticalFit() const { return m_Fit[1]; }
    void SetHorizontalFit(FitMode mode);
    void SetVerticalFit(FitMode mode);

    void ApplyLayout(Axis axis) override;

private:
    void OnEnable() override { MarkLayout(); }

    std::array<FitMode, 2> m_Fit{};
};

}  // namespace noxa
