#pragma once

#include "engine/gui/controls/selectable.h"
#include "engine/reflect/event.h"

namespace noxa {

class ToggleGroup;

/// A switch that a click flips. Its event fires only when the value changes.
class Toggle : public Selectable, public PointerClickHandler {
public:
    static void Describe(TypeBuilder<Toggle>& type);

    bool IsOn() const { return m_IsOn; }
    /// In a group, the toggle that was on goes off, and says so, first.
    void SetIsOn(bool on) { Set(on, true); }
    void SetIsOnWithoutNotify(bool on) { Set(on, false); }

    /// The mark, which shows while it is on.
    Graphic* GetGraphic() const;
    void SetGraphic(Ref<Graphic> graphic);
    ToggleGroup* Group() const;
    void SetGroup(Ref<ToggleGroup> group);

    void OnPointerClick(PointerEventData& event) override;

    Event<bool> onValueChanged;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class ToggleGroup;

    void Set(bool on, bool notify);
    void Announce(bool notify);
    void JoinGroup();
    void LeaveGroup();
    void ShowMark(float seconds);

    bool m_IsOn = false;
    Ref<Graphic> m_Graphic;
    Ref<ToggleGroup> m_Group;
};

/// While it is enabled, at most one of the active toggles that name it is on.
class ToggleGroup final : public UiComponent {
public:
    static void Describe(TypeBuilder<ToggleGroup>& type);

    /// The one that is on, or null.
    Toggle* ActiveToggle() const;
    bool AnyTogglesOn() const { return ActiveToggle() != nullptr; }
    /// Works whatever `allowSwitchOff` says.
    void SetAllTogglesOff(bool notify = true);

    /// Whether the toggle that is on may be switched off, leaving none.
    bool allowSwitchOff = false;

private:
    friend class Toggle;

    void SwitchOffAllBut(const Toggle* kept, bool notify);

    std::vector<Ref<Toggle>> m_Toggles;
};

}  // namespace noxa
