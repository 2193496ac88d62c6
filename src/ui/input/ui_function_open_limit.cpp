/*
 * Sends the enabling, start, clicks and disabling of a feature's entry to three script functions.
 * Each report carries the object, limitID and the parameter, and an id of 0 is reported like any
 * other.
 */
#include "ui/input/ui_function_open_limit.h"

#include "engine/core/log.h"
#include "engine/gui/events/handler_methods.h"
#include "ui/input/named_script_function.h"

namespace noxa {

namespace {

// The component keeps no functions itself, but asks Service for these at each report.
struct OpenManager {
    NamedScriptFunction onInit{"UIFunctionOpenManager.OnInitFunction"};
    NamedScriptFunction onClick{"UIFunctionOpenManager.OnClickFunction"};
    NamedScriptFunction onVisibleChanged{"UIFunctionOpenManager.OnVisibleChanged"};
};

}  // namespace

void UIFunctionOpenLimit::Describe(TypeBuilder<UIFunctionOpenLimit>& type) {
    using Self = UIFunctionOpenLimit;
    type.Field("limitID", &Self::limitID, Stored | Scripted).Property("Param", &Self::Param, &Self::SetParam, Scripted);
    DescribePointerHandlers(type);
}

void UIFunctionOpenLimit::SetParam(Value param) {
    m_Param = std::move(param);
    // The init function runs again with the new parameter, so the script must bear repeated calls
    // for one object.
    Start();
}

void UIFunctionOpenLimit::OnPointerClick(PointerEventData&) {
    Log::Info("UISystemOpenLimit OnClick");
    Service<OpenManager>().onClick.Get()(Owner(), limitID, m_Param);
}

void UIFunctionOpenLimit::OnEnable() {
    Service<OpenManager>().onVisibleChanged.Get()(Owner(), limitID, true, m_Param);
}

void UIFunctionOpenLimit::Start() {
    Service<OpenManager>().onInit.Get()(Owner(), limitID, m_Param);
}

void UIFunctionOpenLimit::OnDisable() {
    // Uses the same function as OnEnable; only the flag tells the two apart.
    Service<OpenManager>().onVisibleChanged.Get()(Owner(), limitID, false, m_Param);
}

}  // namespace noxa
