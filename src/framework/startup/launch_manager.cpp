/*
 * Turns the facade's launch messages into changes of the panel, the text lines, the bar and the
 * tips. `OnCreate` registers for the names in `Heard` and `OnDestroy` removes the same list, while
 * `OnMessage` picks a method by name and unpacks the body to the type it takes. `ShowMessage`
 * keeps its text in `messageText`, to which `ChangeProgress` later adds a percentage. It also
 * starts the tips routine, which runs until the panel is hidden.
 */
#include "framework/startup/launch_manager.h"

#include "engine/core/text.h"
#include "engine/gfx/resources/sprite.h"
#include "engine/gfx/resources/texture.h"
#include "engine/gui/controls/slider.h"
#include "engine/gui/graphics/image.h"
#include "engine/gui/rect_transform.h"
#include "engine/gui/text/text_graphic.h"
#include "engine/math/random.h"
#include "engine/os/files.h"
#include "framework/seams/launch_state.h"
#include "framework/seams/upper_types.h"
#include "resources/data/version_handle.h"

namespace noxa {
namespace {

constexpr float kSecondsATip = 5;

MessageNames Heard() {
    return {NotiConst::LAUNCH_SHOW_PANEL, NotiConst::LAUNCH_SHOW_MESSAGE, NotiConst::LAUNCH_SHOW_PROGRESS,
            NotiConst::LAUNCH_SHOW_MESSAGEBOX, NotiConst::LAUNCH_CHANGE_PROGRESS};
}

// "a;b" gives two tips. A missing version or an empty value gives an empty list and not one blank
// tip, so `ShowMessage` starts no routine. The list is read once, in `OnCreate`, so a version that
// is loaded later adds no tips.
std::vector<std::string> ReadTips() {
    const auto& version = LaunchState::Get().ServerVersion;
    const std::string tips = version ? version->GetValue("LoadingTips") : "";
    return tips.empty() ? std::vector<std::string>() : text::Split(tips, ';');
}

// The body goes through its text form, so a number and a string that holds one both work.
float NumberIn(const Value& body) {
    const auto number = text::ParseFloat(body.ToString());
    if (!number) throw Error(Format("The progress \"{0}\" is not a number", body.ToString()));
    return *number;
}

// A control that is not set is skipped, so callers need not test for it.
void Show(const Ref<Component>& control, bool shown) {
    if (control) control->Owner().SetActive(shown);
}

void Write(const Ref<TextGraphic>& line, std::string text) {
    if (line) line->SetText(std::move(text));
}

}  // namespace

void LaunchManager::Describe(TypeBuilder<LaunchManager>& type) {
    type.Field("LaucherPanel", &LaunchManager::LaucherPanel, Stored)
        .Field("Process", &LaunchManager::Process, Stored)
        .Field("Message", &LaunchManager::Message, Stored)
        .Field("ProcessText", &LaunchManager::ProcessText, Stored)
        .Field("Tips", &LaunchManager::Tips, Stored)
        .Field("backASImg", &LaunchManager::backASImg, Stored)
        .Method("LoadPNGtoSprite", &LaunchManager::LoadPNGtoSprite, ByName);
}

void LaunchManager::OnCreate() {
    Log::Info("LaunchManager was created");
    tipsList = ReadTips();
    Show(Process, false);
    // Registering comes last, so that the first message finds the tips read and the bar hidden.
    RegisterMessage(*this, Heard());
}

void LaunchManager::OnDestroy() {
    Log::Info("LaunchManager was destroyed");
    RemoveMessage(*this, Heard());
}

void LaunchManager::OnMessage(const IMessage& message) {
    const std::string& name = message.Name();
    if (name == NotiConst::LAUNCH_SHOW_PANEL) {
        ShowPanel(FromValue<bool>(message.Body()));
    } else if (name == NotiConst::LAUNCH_SHOW_MESSAGE) {
        ShowMessage(FromValue<std::string>(message.Body()));
    } else if (name == NotiConst::LAUNCH_SHOW_PROGRESS) {
        ShowProgress(FromValue<Vector2>(message.Body()));
    } else if (name == NotiConst::LAUNCH_CHANGE_PROGRESS) {
        ChangeProgress(NumberIn(message.Body()));
    }
}

void LaunchManager::ShowPanel(bool bShow) {
    if (!LaucherPanel) return;
    // The exchange leaves `CorUpdateTips` empty, so the next `ShowMessage` can start the tips
    // again.
    if (!bShow) std::exchange(CorUpdateTips, {}).Stop();
    Show(LaucherPanel, bShow);
}

void LaunchManager::ShowMessage(std::string strMessage) {
    if (!Message) return;
    // Stored in both modes, because `ChangeProgress` builds its line from this text. Building on
    // the line's current text would pile up percentages.
    messageText = std::move(strMessage);
    if (LaunchState::Get().IsSubmitMode) {
        Show(Message, false);
        Write(ProcessText, messageText);
        return;
    }
    Show(ProcessText, false);
    Write(Message, messageText);
    // One routine runs at a time, and an empty list must not start it, since `UpdateTips` indexes
    // the list without a check.
    if (!CorUpdateTips.IsRunning() && !tipsList.empty() && Owner().ActiveInHierarchy()) {
        CorUpdateTips = StartRoutine(UpdateTips());
    }
}

void LaunchManager::ShowProgress(Vector2 val) {
    if (!Process) return;
    Show(Process, val.x < val.y);
    // 3 of 4 sets the bar to 0.75. A total of 0 counts as finished, which avoids a division by
    // zero: 0 of 0 fills the bar, and the line above hides it.
    Process->SetValue(val.y == 0 ? 1 : val.x / val.y);
}

void LaunchManager::ChangeProgress(float value) {
    if (!Process) return;
    Process->SetValue(value);
    const bool inReview = LaunchState::Get().IsSubmitMode;
    Show(Process, !inReview);
    Show(Message, !inReview);
    Show(ProcessText, inReview);
    if (inReview) {
        Write(ProcessText, messageText);
    } else {
        // The value is read back from the slider, so the text agrees with the bar even if the
        // slider adjusted it. A value of 0.256 after "Loading " reads "Loading 25.6%".
        Write(Message, Format("{0}{1:F1}%", messageText, Process->GetValue() * 100));
    }
}

void LaunchManager::LoadPNGtoSprite(const std::string& fullPath) {
    // The placeholder must exist before the first image of the interface asks for it.
    if (const Type* sprites = UpperTypes::Find(UpperTypes::kSpriteManager)) {
        UpperTypes::MemberOf(*sprites, "DefaultSprite").Call({}, {});
    }
    Texture2D& texture = Create<Texture2D>(Picture::Decode(ReadFile(fullPath)));
    Sprite& sprite = Sprite::Of(texture, {0, 0, texture.Size().x, texture.Size().y});
    if (backASImg) backASImg->SetSprite(sprite);
}

// The loop has no end of its own; `ShowPanel(false)` stops it. Each draw is independent, so a tip
// can come twice in a row.
Routine LaunchManager::UpdateTips() {
    while (true) {
        Write(Tips, tipsList[Random::Shared().Range(0, static_cast<int>(tipsList.size()))]);
        co_await GameSeconds(kSecondsATip);
    }
}

}  // namespace noxa
