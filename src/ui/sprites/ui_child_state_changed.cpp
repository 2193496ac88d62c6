/*
 * Turns the state of a toggle into sprite ids for the listed images and styles or colours for the
 * listed labels. `Start` finds the text styles and the toggle, connects to its change signal and
 * applies its present state. Automatic changes go through `FollowToggle`, which does nothing while
 * a state is forced, and end in `SetShowState`, which walks both lists. The `Describe` functions
 * give content and scripts access to the same members.
 */
#include "ui/sprites/ui_child_state_changed.h"

#include "engine/gfx/resources/sprite.h"
#include "ui/sprites/as_controls.h"
#include "ui/text/styles/simple_sdf_text.h"
#include "ui/text/styles/text_style_new.h"

namespace noxa {

void Describe(TypeBuilder<UIChildChangeStateEnum>& type) {
    using enum UIChildChangeStateEnum;
    type.Constant("Normal", Normal)
        .Constant("Highlighted", Highlighted)
        .Constant("Pressed", Pressed)
        .Constant("Disabled", Disabled);
}

void UIImageChangedInfo::Describe(TypeBuilder<UIImageChangedInfo>& type) {
    type.Constructor<>()
        .Field("StateEnum", &UIImageChangedInfo::StateEnum, Stored | Scripted)
        .Field("image", &UIImageChangedInfo::image, Stored | Scripted)
        .Field("spriteId", &UIImageChangedInfo::spriteId, Stored | Scripted);
}

void UIImageChangedListInfo::Describe(TypeBuilder<UIImageChangedListInfo>& type) {
    type.Constructor<>()
        .Field("sourceImage", &UIImageChangedListInfo::sourceImage, Stored | Scripted)
        .Field("spriteInfo", &UIImageChangedListInfo::spriteInfo, Stored | Scripted);
}

void UITextChangedInfoTextData::Describe(TypeBuilder<UITextChangedInfoTextData>& type) {
    type.Constructor<>()
        .Field("styleID", &UITextChangedInfoTextData::styleID, Stored | Scripted)
        .Field("color", &UITextChangedInfoTextData::color, Stored | Scripted);
}

// The state is named `stateEnum` here but `StateEnum` in the image's record, and whatever looks it
// up by name has to match that.
void UITextChangedInfo::Describe(TypeBuilder<UITextChangedInfo>& type) {
    type.Constructor<>()
        .Field("stateEnum", &UITextChangedInfo::stateEnum, Stored | Scripted)
        .Field("textData", &UITextChangedInfo::textData, Stored | Scripted);
}

void UITextChangedListInfo::Describe(TypeBuilder<UITextChangedListInfo>& type) {
    using Self = UITextChangedListInfo;
    // Setting the label through the property also finds its style again; otherwise `textStyle`
    // would still belong to the previous label.
    const auto setLabel = [](Self& self, Ref<SimpleSdfText> newLabel) {
        self.label = std::move(newLabel);
        self.FindTextStyle();
    };
    type.Constructor<>()
        .Property(
            "label", [](Self& self) { return self.label; }, setLabel, Stored | Scripted)
        .Field("textInfo", &Self::textInfo, Stored | Scripted)
        .Field("textStyle", &Self::textStyle, Scripted);
}

// Without a label the old style stays, but `SetShowState` skips such a record. A label whose
// object has no style component leaves `textStyle` empty, so its colour is used.
void UITextChangedListInfo::FindTextStyle() {
    if (label) textStyle = label->Owner().GetComponent<TextStyleNew>();
}

void UIChildStateChanged::Describe(TypeBuilder<UIChildStateChanged>& type) {
    using Self = UIChildStateChanged;
    // Two of the script names below, `BuildAllChildToListInfo` and
    // `BuildAllChildTextInfoToListInfo`, reach the same method.
    type.Field("imageList", &Self::imageList, Stored | Scripted)
        .Field("textList", &Self::textList, Stored | Scripted)
        .Field("curShowState", &Self::curShowState, Stored)
        .Field("isCloseAutoSelectState", &Self::isCloseAutoSelectState, Stored)
        .Method("SetShowState", &Self::SetShowState, Scripted)
        .Method("SetForceSelectShowState", &Self::SetForceSelectShowState, Scripted)
        .Method("CloseForceSelect", &Self::CloseForceSelect, Scripted)
        .Method("OnToggleValueChanged", &Self::OnToggleValueChanged, Scripted)
        .Method("BuildAllChildToListInfo", &Self::BuildAllChildTextInfoToListInfo, Scripted)
        .Method("BuildAllChildTextInfoToListInfo", &Self::BuildAllChildTextInfoToListInfo, Scripted)
        // Scripts call it after changing `imageList`, which is read afresh each time and so needs no index.
        .Method(
            "BuildAllChildImageInfoToListInfo", [](Self&) {}, Scripted);
}

void UIChildStateChanged::Start() {
    // Has to come before `FollowToggle`: without a style found, `UpdateText` would fall back to
    // the colour.
    BuildAllChildTextInfoToListInfo();
    m_Toggle = Owner().GetComponent<AS_Toggle>();
    // Without a toggle nothing is applied here, and the state changes only when `SetShowState` or
    // `SetForceSelectShowState` is called.
    if (!m_Toggle) return;
    m_Toggle->onValueChanged.Connect(this, [this](bool isOn) { OnToggleValueChanged(isOn); });
    // The signal reports changes only, so the state the toggle starts in is applied by hand.
    FollowToggle();
}

void UIChildStateChanged::OnDestroy() {
    // The connected handler captures `this` and must not run once the component is gone.
    if (m_Toggle) m_Toggle->onValueChanged.DisconnectAll();
}

void UIChildStateChanged::BuildAllChildTextInfoToListInfo() {
    for (const auto& record : textList) {
        if (record) record->FindTextStyle();
    }
}

// The value is not used, because the state also depends on whether the toggle is interactable and
// whether a state is forced; `FollowToggle` reads the toggle itself.
void UIChildStateChanged::OnToggleValueChanged(bool /*isOn*/) {
    FollowToggle();
}

void UIChildStateChanged::SetForceSelectShowState(UIChildChangeStateEnum state) {
    isCloseAutoSelectState = true;
    SetShowState(state);
}

// Goes back to the toggle's state at once. Without a toggle the forced state stays on show.
void UIChildStateChanged::CloseForceSelect() {
    isCloseAutoSelectState = false;
    FollowToggle();
}

void UIChildStateChanged::FollowToggle() {
    using enum UIChildChangeStateEnum;
    if (!m_Toggle || isCloseAutoSelectState) return;
    // Being not interactable outranks being on: a toggle that is on but not interactable shows
    // `Disabled`.
    SetShowState(!m_Toggle->Interactable() ? Disabled : m_Toggle->IsOn() ? Highlighted : Normal);
}

// Does not look at `isCloseAutoSelectState`, so a direct call changes the look even while a state
// is forced. Setting the same state again applies it again, which picks up changes made to the
// lists.
void UIChildStateChanged::SetShowState(UIChildChangeStateEnum state) {
    // Set first, since `UpdateImage` and `UpdateText` compare their entries with it.
    curShowState = state;
    for (const auto& record : imageList) {
        if (record && record->sourceImage) UpdateImage(*record);
    }
    for (const auto& record : textList) {
        if (record && record->label) UpdateText(*record);
    }
}

void UIChildStateChanged::UpdateImage(const UIImageChangedListInfo& record) const {
    for (const auto& entry : record.spriteInfo) {
        // An entry with an empty id does not count as the first: after `Normal` with "", a second
        // `Normal` entry with an id is used. If nothing matches, the image keeps its sprite.
        if (!entry || entry->StateEnum != curShowState || entry->spriteId.empty()) continue;
        return record.sourceImage->SetSpriteId(entry->spriteId);
    }
}

void UIChildStateChanged::UpdateText(const UITextChangedListInfo& record) const {
    for (const auto& entry : record.textInfo) {
        if (!entry || entry->stateEnum != curShowState || !entry->textData) continue;
        // Style 0 is a valid id, and the default of -1 means the colour. As the loop goes on after
        // a match, an entry with style 3 followed by one with -1 sets the style and then the
        // colour.
        if (entry->textData->styleID >= 0 && record.textStyle) {
            record.textStyle->SetId(entry->textData->styleID);
        } else {
            record.label->SetColor(entry->textData->color);
        }
    }
}

}  // namespace noxa
