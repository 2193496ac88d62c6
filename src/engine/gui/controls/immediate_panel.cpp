/*
 * Lets code describe a panel anew in each `LateUpdate` while real controls persist underneath.
 * Calls are matched to rows by their position in the pass: `NextRow` reuses a row of the same kind
 * or rebuilds it, and `EndPass` drops those not reached. Control events set a row's `used` flag,
 * which the next matching call reads and clears.
 */
#include "engine/gui/controls/immediate_panel.h"

#include "engine/core/scope_exit.h"
#include "engine/gfx/device/screen.h"
#include "engine/gui/canvas/canvas.h"
#include "engine/gui/controls/button.h"
#include "engine/gui/controls/input_field.h"
#include "engine/gui/controls/plain_controls.h"
#include "engine/gui/text/text.h"

namespace noxa {

namespace {

constexpr int kSortingOrder = 32000;
constexpr float kRowHeight = 32;
constexpr float kRowGap = 4;

}  // namespace

void ImmediateGui::BeginArea(Rect area) {
    m_Free = area;
}

void ImmediateGui::EndArea() {
    m_Free = Rect::MinMax({}, Screen::Size());
}

void ImmediateGui::Label(const std::string& text) {
    NextRow(Kind::Label).rect->Owner().GetComponent<Text>()->SetText(text);
}

bool ImmediateGui::Button(const std::string& label) {
    Row& row = NextRow(Kind::Button);
    row.rect->Owner().GetComponentInChildren<Text>()->SetText(label);
    // Clearing the flag makes one click answer true just once.
    return std::exchange(row.used, false);
}

std::string ImmediateGui::TextField(const std::string& text) {
    Row& row = NextRow(Kind::TextField);
    auto& field = *row.rect->Owner().GetComponent<InputField>();
    // Typed text wins for one pass, after which the caller's string is written back. The caller
    // must therefore keep the result, or the typing is lost.
    if (std::exchange(row.used, false)) return field.GetText();
    // Silent, because a notification would mark the row as used and pass this text off as typing.
    field.SetTextWithoutNotify(text);
    return text;
}

void ImmediateGui::BeginPass() {
    m_Next = 0;
    EndArea();
}

void ImmediateGui::EndPass() {
    for (; m_Rows.size() > m_Next; m_Rows.pop_back()) {
        if (m_Rows.back().rect) m_Rows.back().rect->Owner().DestroyImmediate();
    }
}

void ImmediateGui::Clear() {
    // The rows go with the canvas, their parent. Their entries stay in `m_Rows` with empty
    // references, which `NextRow` rebuilds on demand.
    if (m_Canvas) m_Canvas->Owner().DestroyImmediate();
}

ImmediateGui::Row& ImmediateGui::NextRow(Kind kind) {
    const size_t index = m_Next++;
    if (index == m_Rows.size()) m_Rows.emplace_back();
    Row& row = m_Rows[index];
    // If a label and a button are followed by a pass with just a button, row 0 changes kind and is
    // rebuilt, and row 1 is dropped.
    if (!row.rect || row.kind != kind) {
        if (row.rect) row.rect->Owner().DestroyImmediate();
        row = {kind, nullptr};
        Build(index);
    }
    row.rect->SetInsetAndSize(Axis::Horizontal, m_Free.x, m_Free.width);
    row.rect->SetInsetAndSize(Axis::Vertical, m_Free.y, kRowHeight);
    // Rows in an area starting at 0 lie at 0, 36, 72 and so on.
    m_Free.y += kRowHeight + kRowGap;
    return row;
}

void ImmediateGui::Build(size_t index) {
    if (!m_Canvas) {
        m_Canvas = PlainControls::MakeOverlay("ImmediateGui", kSortingOrder).GetRectTransform();
        m_Canvas->Owner().hidden = true;
        m_Canvas->Owner().KeepAcrossScenes();
    }
    RectTransform& rect = RectTransform::Create("Row", m_Canvas.Get());
    m_Rows[index].rect = rect;
    // Looks the row up by index at the time of the event, so the handler does not depend on where
    // the row was stored when it was connected.
    const auto markUsed = [this, index](auto...) { m_Rows[index].used = true; };
    switch (m_Rows[index].kind) {
        case Kind::Label: PlainControls::MakeLabel(rect, {}); break;
        case Kind::Button: PlainControls::MakeButton(rect, {}).onClick.Connect(markUsed); break;
        case Kind::TextField: PlainControls::MakeInputField(rect, {}).onValueChanged.Connect(markUsed); break;
    }
}

void ImmediatePanel::Describe(TypeBuilder<ImmediatePanel>&) {}

void ImmediatePanel::LateUpdate() {
    m_Gui.BeginPass();
    // Runs even if `OnGui` throws, so rows left over from the previous pass are still removed.
    const ScopeExit end([this] {
        m_Gui.EndPass();
        // The panel may have switched itself off and gone on describing.
        if (!IsAlive() || !IsActiveAndEnabled()) m_Gui.Clear();
    });
    OnGui(m_Gui);
}

}  // namespace noxa
