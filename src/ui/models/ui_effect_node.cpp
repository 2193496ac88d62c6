/*
 * Turns writes to the effect's settings and changes of the rectangle into calls to the scripts.
 * The described setters and UpdateFitterScale go through ScheduleChange, which gathers changes,
 * while Report calls the scripts at once. Both stay silent until OnCreate has raised m_Reporting.
 */
#include "ui/models/ui_effect_node.h"

#include "engine/gui/rect_transform.h"
#include "framework/util/util.h"

namespace noxa {

template <auto Field>
void UIEffectNode::DescribeSetting(TypeBuilder<UIEffectNode>& type, std::string_view name) {
    using Setting = std::remove_reference_t<decltype(std::declval<UIEffectNode&>().*Field)>;
    type.Property(
        name, [](UIEffectNode& self) { return self.*Field; },
        [](UIEffectNode& self, Setting value) {
            // The report runs later than this setter, so it sees the value written below.
            self.ScheduleChange();
            self.*Field = std::move(value);
        },
        Stored | Scripted);
}

void UIEffectNode::Describe(TypeBuilder<UIEffectNode>& type) {
    DescribeSetting<&UIEffectNode::m_EffectID>(type, "EffectID");
    DescribeSetting<&UIEffectNode::m_ABPath>(type, "ABPath");
    DescribeSetting<&UIEffectNode::m_ABName>(type, "ABName");
    DescribeSetting<&UIEffectNode::m_LocalScale>(type, "LocalScale");
    DescribeSetting<&UIEffectNode::m_LifeTime>(type, "LifeTime");
    DescribeSetting<&UIEffectNode::m_TimeScale>(type, "TimeScale");
    DescribeSetting<&UIEffectNode::m_RelateDepth>(type, "RelateDepth");
    DescribeSetting<&UIEffectNode::m_OpenSizeFitter>(type, "OpenSizeFitter");
    DescribeSetting<&UIEffectNode::m_DefaultSize>(type, "DefaultSize");
    DescribeSetting<&UIEffectNode::m_FitterScale>(type, "FitterScale");
}

void UIEffectNode::OnEnable() {
    // Comes before the report, so that scripts told to show the effect read the fitted scale.
    UpdateFitterScale();
    Report("Show");
}

void UIEffectNode::OnRectChanged() {
    UpdateFitterScale();
    if (m_OpenSizeFitter) Report("Changed");
}

// An axis without a default size gets a scale of 1: a default of (200, 0) in a rectangle of 300 by
// 50 gives (1.5, 1, 1). With no default size at all, m_FitterScale stays as it was.
void UIEffectNode::UpdateFitterScale() {
    const RectTransform* rect = RectTransform::Of(&GetTransform());
    if (!m_OpenSizeFitter || !rect || Approximately(m_DefaultSize, {})) return;
    const auto fit = [&](int axis) {
        return m_DefaultSize[axis] == 0 ? 1 : rect->GetRect().Size()[axis] / m_DefaultSize[axis];
    };
    m_FitterScale = {fit(0), fit(1), 1};
    ScheduleChange();
}

void UIEffectNode::ScheduleChange() {
    // A running timer is not started anew, so steady writes cannot put the report off.
    if (m_Reporting && !m_PendingChange.IsRunning()) m_PendingChange = CallLater(0.01f, [this] { Report("Changed"); });
}

void UIEffectNode::Report(std::string_view what) {
    if (m_Reporting) Util::CallMethodCacheFunc(Format("UIEffectController._CS_OnEffectNode{0}", what), this);
}

}  // namespace noxa
