/*
 * Flips toggles and holds those of a group to one that is on. A toggle is in its group's list only
 * while it is active and enabled: it joins in OnEnable and leaves in OnDisable. Set refuses or
 * stores a change, has the group switch the others off, and then announces its own through the
 * mark and the event.
 */
#include "engine/gui/controls/toggle.h"

#include "engine/gui/graphics/graphic.h"

namespace noxa {

void Toggle::Describe(TypeBuilder<Toggle>& type) {
    type.Property("isOn", &Toggle::IsOn, &Toggle::SetIsOn, Stored | Scripted)
        .Property("graphic", &Toggle::GetGraphic, &Toggle::SetGraphic, Stored | Scripted)
        .Property("group", &Toggle::Group, &Toggle::SetGroup, Stored | Scripted)
        .Field("onValueChanged", &Toggle::onValueChanged, Stored | Scripted)
        .Method("SetIsOnWithoutNotify", &Toggle::SetIsOnWithoutNotify, Scripted);
}

Graphic* Toggle::GetGraphic() const {
    return m_Graphic.Get();
}

void Toggle::SetGraphic(Ref<Graphic> graphic) {
    m_Graphic = std::move(graphic);
    ShowMark(0);
}

ToggleGroup* Toggle::Group() const {
    return m_Group.Get();
}

void Toggle::SetGroup(Ref<ToggleGroup> group) {
    // LeaveGroup finds the list through `m_Group`, so it has to run before the new group is
    // stored.
    LeaveGroup();
    m_Group = std::move(group);
    if (IsActiveAndEnabled()) JoinGroup();
}

void Toggle::OnPointerClick(PointerEventData& event) {
    if (Accepts(event)) SetIsOn(!m_IsOn);
}

void Toggle::OnEnable() {
    Selectable::OnEnable();
    ShowMark(0);
    JoinGroup();
}

void Toggle::OnDisable() {
    LeaveGroup();
    Selectable::OnDisable();
}

void Toggle::Set(bool on, bool notify) {
    if (on == m_IsOn) return;
    ToggleGroup* group = IsActiveAndEnabled() && m_Group && m_Group->IsActiveAndEnabled() ? m_Group.Get() : nullptr;
    // Without `allowSwitchOff`, a click on the toggle that is on does nothing.
    if (group && !on && !group->allowSwitchOff) return;
    // Stored before the group acts, because SwitchOffAllBut gives up as soon as the kept toggle is
    // not on.
    m_IsOn = on;
    if (group && on) group->SwitchOffAllBut(this, notify);
    // A listener of the other toggle may have overruled this one.
    if (IsAlive() && m_IsOn == on) Announce(notify);
}

void Toggle::Announce(bool notify) {
    ShowMark(Colors().fadeDuration);
    if (notify && !Owner().IsTemplate()) onValueChanged.Fire(m_IsOn);
}

void Toggle::JoinGroup() {
    if (!m_Group) return;
    // Leaving first means that joining twice still makes one entry.
    LeaveGroup();
    m_Group->m_Toggles.emplace_back(this);
    // If two toggles of a group are stored as on, the one enabled last stays on.
    if (m_IsOn && m_Group->IsActiveAndEnabled()) m_Group->SwitchOffAllBut(this, true);
}

void Toggle::LeaveGroup() {
    if (m_Group) std::erase(m_Group->m_Toggles, this);
}

void Toggle::ShowMark(float seconds) {
    if (m_Graphic && !Owner().IsTemplate()) m_Graphic->CrossFadeAlpha(m_IsOn ? 1 : 0, seconds);
}

void ToggleGroup::Describe(TypeBuilder<ToggleGroup>& type) {
    type.Field("allowSwitchOff", &ToggleGroup::allowSwitchOff, Stored | Scripted)
        .Method("ActiveToggle", &ToggleGroup::ActiveToggle, Scripted)
        .Method("AnyTogglesOn", &ToggleGroup::AnyTogglesOn, Scripted)
        .Method("SetAllTogglesOff", &ToggleGroup::SetAllTogglesOff, Scripted)
        .Defaults(true);
}

Toggle* ToggleGroup::ActiveToggle() const {
    const auto on = std::ranges::find_if(m_Toggles, [](const Ref<Toggle>& toggle) { return toggle && toggle->IsOn(); });
    return on == m_Toggles.end() ? nullptr : on->Get();
}

void ToggleGroup::SetAllTogglesOff(bool notify) {
    SwitchOffAllBut(nullptr, notify);
}

void ToggleGroup::SwitchOffAllBut(const Toggle* kept, bool notify) {
    // Goes through a copy, as a listener may make toggles join or leave.
    for (const Ref<Toggle>& toggle : std::vector(m_Toggles)) {
        if (kept && !kept->IsOn()) return;
        // The exchange turns the toggle off and tells whether it was on, so one already off is not
        // announced. It goes round Set, and with it `allowSwitchOff`.
        if (toggle && toggle != kept && std::exchange(toggle->m_IsOn, false)) toggle->Announce(notify);
    }
}

}  // namespace noxa
