#pragma once

#include "engine/gui/events/handlers.h"
#include "engine/gui/ui_component.h"

namespace noxa {

/// The entry to a feature that the player may not have yet. It reports its enabling, its start (which comes after
/// that) and its clicks to the scripts' "UIFunctionOpenManager".
class UIFunctionOpenLimit final : public UiComponent, public PointerClickHandler {
public:
    static void Describe(TypeBuilder<UIFunctionOpenLimit>& type);

    Value Param() const { return m_Param; }
    /// Reports the start again.
    void SetParam(Value param);

    void OnPointerClick(PointerEventData& event) override;

    int limitID = 0;

private:
    void OnEnable() override;
    void Start() override;
    void OnDisable() override;

    Value m_Param;
};

}  // namespace noxa
