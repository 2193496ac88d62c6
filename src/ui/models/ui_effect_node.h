#pragma once

#include <string>

#include "engine/gui/ui_component.h"

namespace noxa {

/// Marks a place in a panel where the scripts show an effect. It carries the effect's settings, and tells the
/// scripts' `UIEffectController` when it is shown, hidden, changed or destroyed.
///
/// Every write to a setting, even of the same value, is reported 0.01 s later; writes in between share the report.
class UIEffectNode final : public UiComponent {
public:
    static void Describe(TypeBuilder<UIEffectNode>& type);

private:
    template <auto Field>
    static void DescribeSetting(TypeBuilder<UIEffectNode>& type, std::string_view name);

    void OnCreate() override { m_Reporting = true; }
    void OnEnable() override;
    void OnDisable() override { Report("Hide"); }
    void OnDestroy() override { Report("Destroy"); }
    void OnApplicationQuit() override { m_PendingChange.Stop(); }
    void OnRectChanged() override;
    void OnParentChanged() override { OnRectChanged(); }

    void UpdateFitterScale();
    void ScheduleChange();
    void Report(std::string_view what);

    int m_EffectID = 0;
    std::string m_ABPath;
    std::string m_ABName;
    float m_LocalScale = 1;
    float m_LifeTime = -1;
    bool m_TimeScale = false;
    int m_RelateDepth = 1;
    bool m_OpenSizeFitter = false;  // Scales the effect with the rectangle.
    Vector2 m_DefaultSize;          // The size that the effect was made for.
    Vector3 m_FitterScale{1};

    bool m_Reporting = false;  // Loading and cloning write the settings too.
    Routine m_PendingChange;
};

}  // namespace noxa
