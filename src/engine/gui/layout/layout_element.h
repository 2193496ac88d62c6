#pragma once

#include "engine/gui/layout/layout.h"

namespace noxa {

/// Overrides the sizes that its object asks of a layout; a negative one is left to the other sources.
class LayoutElement final : public UiComponent, public LayoutSource {
public:
    static void Describe(TypeBuilder<LayoutElement>& type);

    /// Whether the parent's layout group passes the object over.
    bool IgnoreLayout() const { return m_IgnoreLayout; }
    float MinWidth() const { return m_Width.min; }
    float MinHeight() const { return m_Height.min; }
    float PreferredWidth() const { return m_Width.preferred; }
    float PreferredHeight() const { return m_Height.preferred; }
    float FlexibleWidth() const { return m_Width.flexible; }
    float FlexibleHeight() const { return m_Height.flexible; }
    void SetIgnoreLayout(bool ignore);
    void SetMinWidth(float width) { Change(m_Width.min, width); }
    void SetMinHeight(float height) { Change(m_Height.min, height); }
    void SetPreferredWidth(float width) { Change(m_Width.preferred, width); }
    void SetPreferredHeight(float height) { Change(m_Height.preferred, height); }
    void SetFlexibleWidth(float weight) { Change(m_Width.flexible, weight); }
    void SetFlexibleHeight(float weight) { Change(m_Height.flexible, weight); }

    LayoutSize MeasureLayout(Axis axis) override { return axis == Axis::Horizontal ? m_Width : m_Height; }
    int LayoutPriority() const override { return 1; }

private:
    void OnEnable() override { MarkLayout(); }
    void OnDisable() override { MarkLayout(); }
    void Change(float& field, float value);

    bool m_IgnoreLayout = false;
    LayoutSize m_Width;
    LayoutSize m_Height;
};

}  // namespace noxa
