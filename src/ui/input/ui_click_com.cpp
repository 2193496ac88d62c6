/*
 * Reports a cell's life to script functions, which are found by name when first needed. Start and
 * SetParam share one path, clicks come from the pointer handler, and visibility is polled in
 * Update. Each report is held back while clickID is 0.
 */
#include "ui/input/ui_click_com.h"

#include "engine/gfx/renderers/renderer.h"
#include "engine/gui/events/handler_methods.h"

namespace noxa {

void UIClickCom::Describe(TypeBuilder<UIClickCom>& type) {
    using Self = UIClickCom;
    // Whatever is written to a callback, it is looked up again by its name.
    type.Field("clickID", &Self::clickID, Stored | Scripted)
        .Property("Param", &Self::Param, &Self::SetParam, Scripted)
        .Property(
            "onStartCallBack", [](Self& self) { return self.m_OnStartCallBack.Get(); },
            [](Self& self, Value) { self.m_OnStartCallBack.LookUp(); }, Scripted)
        .Property(
            "onClickCallBack", [](Self& self) { return self.m_OnClickCallBack.Get(); },
            [](Self& self, Value) { self.m_OnClickCallBack.LookUp(); }, Scripted);
    DescribePointerHandlers(type);
}

void UIClickCom::SetParam(Value param) {
    m_Param = std::move(param);
    // The script's init function therefore runs once for each new parameter, and must bear being
    // called repeatedly for the same cell.
    Start();
}

void UIClickCom::OnPointerClick(PointerEventData&) {
    if (clickID != 0) m_OnClickCallBack.Get()(Owner(), clickID, m_Param);
}

void UIClickCom::Start() {
    if (clickID != 0) m_OnStartCallBack.Get()(Owner(), clickID, m_Param);
}

void UIClickCom::Update() {
    const auto* renderer = Owner().GetComponent<Renderer>();
    // An object without a renderer counts as not visible.
    if (Assign(m_Visible, renderer && renderer->IsVisible()) && clickID != 0) {
        m_OnVisibleChangeCallBack.Get()(Owner(), clickID, m_Visible, m_Param);
    }
}

void UIClickCom::OnDestroy() {
    // Passes the id alone, without the object or the parameter.
    if (clickID != 0) m_OnDestroyCall.Get()(clickID);
}

}  // namespace noxa
