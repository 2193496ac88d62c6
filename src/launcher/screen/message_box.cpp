#include "launcher/screen/message_box.h"

#include "engine/gui/canvas/canvas.h"
#include "engine/gui/controls/plain_controls.h"
#include "engine/gui/events/event_system.h"
#include "engine/gui/graphics/image.h"
#include "engine/gui/rect_transform.h"
#include "engine/gui/text/text.h"
#include "engine/scene/scene_object.h"

namespace noxa {
namespace {

constexpr int kAboveEverything = 32000;
constexpr float kFontSize = 24;

/// A rectangle that covers a share of its parent.
RectTransform& Area(std::string name, Transform& parent, Vector2 from, Vector2 to) {
    RectTransform& rect = RectTransform::Create(std::move(name), &parent);
    rect.SetAnchorMin(from);
    rect.SetAnchorMax(to);
    rect.SetSizeDelta({0, 0});
    return rect;
}

TextGraphic& Centred(TextGraphic& label) {
    label.SetAlignment(Alignment::MiddleCenter);
    label.SetFontSize(kFontSize);
    return label;
}

}  // namespace

void UIData::Answer(int index) {
    msg_WaitInput = false;
    msg_Result = index == 1;
    msg_Dirty = true;
    msg_Enabled = false;
    ++answerCount;
}

void GP_MessageBoxUI::Describe(TypeBuilder<GP_MessageBoxUI>& type) {
    using Self = GP_MessageBoxUI;
    type.Field("Root", &Self::Root, Stored)
        .Field("Button1", &Self::Button1, Stored)
        .Field("Button2", &Self::Button2, Stored)
        .Field("Title", &Self::Title, Stored)
        .Field("Content", &Self::Content, Stored)
        .Field("ButtonLabel1", &Self::ButtonLabel1, Stored)
        .Field("ButtonLabel2", &Self::ButtonLabel2, Stored);
}

GP_MessageBoxUI GP_MessageBoxUI::MakeBuiltIn() {
    EventSystem::Ensure();
    SceneObject& root = PlainControls::MakeOverlay("BuiltInMessageBox", kAboveEverything).Owner();
    root.KeepAcrossScenes();
    // Three lines of the longest prompt fit on the smallest screen.
    RectTransform& panel = Area("Panel", root.GetTransform(), {0.18f, 0.22f}, {0.82f, 0.78f});
    PlainControls::MakePanel(panel);

    GP_MessageBoxUI box{.Root = root};
    box.Title = Centred(PlainControls::MakeLabel(Area("Title", panel, {0, 0.82f}, {1, 1}), {}));
    box.Content = Centred(PlainControls::MakeLabel(Area("Content", panel, {0.04f, 0.27f}, {0.96f, 0.82f}), {}));
    box.Button1 = PlainControls::MakeButton(Area("Button1", panel, {0.08f, 0.07f}, {0.46f, 0.25f}), {});
    box.Button2 = PlainControls::MakeButton(Area("Button2", panel, {0.54f, 0.07f}, {0.92f, 0.25f}), {});
    box.ButtonLabel1 = Centred(*box.Button1->Owner().GetComponentInChildren<TextGraphic>());
    box.ButtonLabel2 = Centred(*box.Button2->Owner().GetComponentInChildren<TextGraphic>());
    box.ConnectButtons();
    return box;
}

void GP_MessageBoxUI::ConnectButtons() const {
    Button1->onClick.Connect([] { UIData::Get().Answer(0); });
    Button2->onClick.Connect([] { UIData::Get().Answer(1); });
}

void GP_MessageBoxUI::Show(const UIData& data) const {
    Root->SetActive(data.msg_Enabled);
    if (!data.msg_Enabled) return;
    Title->SetText(data.msg_Title);
    Content->SetText(data.msg_Content);
    ButtonLabel1->SetText(data.msg_Button1Label);
    ButtonLabel2->SetText(data.msg_Button2Label);
    Button1->Owner().SetActive(!data.msg_Button1Label.empty());
    Button2->Owner().SetActive(!data.msg_Button2Label.empty());
}

}  // namespace noxa
