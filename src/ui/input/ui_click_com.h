#pragma once

#include "engine/gui/events/handlers.h"
#include "engine/gui/ui_component.h"
#include "ui/input/named_script_function.h"

namespace noxa {

/// A cell that belongs to one of the game's systems, and reports its start, its clicks, whether its renderer is seen,
/// and its end to the scripts' "SystemOpenManager".
class UIClickCom final : public UiComponent, public PointerClickHandler {
public:
    static void Describe(TypeBuilder<UIClickCom>& type);

    Value Param() const { return m_Param; }
    /// Reports the start again.
    void SetParam(Value param);

    void OnPointerClick(PointerEventData& event) override;

    int clickID = 0;  ///< With 0 it reports nothing.

private:
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    Value m_Param;
    NamedScriptFunction m_OnStartCallBack{"SystemOpenManager.OnCellInit"};
    NamedScriptFunction m_OnClickCallBack{"SystemOpenManager.OnCellClick"};
    NamedScriptFunction m_OnVisibleChangeCallBack{"SystemOpenManager.OnVisibleChanged"};
    NamedScriptFunction m_OnDestroyCall{"SystemOpenManager.CellOnDestroy"};
    bool m_Visible = false;
};

}  // namespace noxa
