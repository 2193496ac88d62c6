/*
 * Follows the toggle on the same object: Start connects to its changes, and Show applies a state
 * to the two objects and two labels.
 */
#include "ui/input/ui_toggle_extend.h"

#include "engine/gui/controls/toggle.h"
#include "engine/gui/text/text_graphic.h"

namespace noxa {

void UIToggleExtend::Describe(TypeBuilder<UIToggleExtend>& type) {
    using Self = UIToggleExtend;
    type.Field("back", &Self::back, Stored)
        .Field("cover", &Self::cover, Stored)
        .Field("label", &Self::label, Stored)
        .Field("normal", &Self::normal, Stored)
        .Field("hightlight", &Self::hightlight, Stored)
        .Field("label1", &Self::label1, Stored)
        .Field("normal1", &Self::normal1, Stored)
        .Field("hightlight1", &Self::hightlight1, Stored);
}

void UIToggleExtend::Start() {
    auto* toggle = Owner().GetComponent<Toggle>();
    // Without a toggle, the objects and labels keep the look they came with.
    if (!toggle) return;
    toggle->onValueChanged.Connect(this, [this](bool on) { Show(on); });
    // The connection reports only later changes, so the state at the start must be shown once by
    // hand.
    Show(toggle->IsOn());
}

void UIToggleExtend::Show(bool on) const {
    if (back) back->SetActive(!on);
    if (cover) cover->SetActive(on);
    if (label) label->SetColor(on ? hightlight : normal);
    if (label1) label1->SetColor(on ? hightlight1 : normal1);
}

}  // namespace noxa
