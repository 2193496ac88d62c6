#include "launcher/screen/launcher_ui.h"

#include "engine/core/text.h"
#include "engine/core/waits.h"
#include "engine/math/random.h"
#include "engine/os/files.h"
#include "engine/scene/scene.h"
#include "framework/facade/names.h"
#include "launcher/launcher.h"
#include "resources/base/patcher_util.h"

namespace noxa {
namespace {

constexpr float kSecondsPerTip = 5;
constexpr float kTipOverdue = 100;

struct LiveScreen {
    Ref<GP_LauncherUI> instance;
    GP_ProgressData progress;
};

MessageNames AnsweredMessages() { return {NotiConst::LAUNCH_SHOW_MESSAGE, NotiConst::LAUNCH_CHANGE_PROGRESS}; }

/// Two ranges of channels each share one look.
std::string VariantIdOf(const std::string& channel) {
    const int id = text::ParseInt(channel).value_or(0);
    if (id >= 30643 && id <= 30699) return "30800";
    if (id >= 31100 && id <= 31199) return "31101";
    return channel;
}

std::string VideoAddress(const std::string& fileName, const std::string& fallback) {
    if (GP_Util::RealPlatform() == Platform::Windows) return GP_Util::CombinePath(GP_Util::Local().GamePath, fileName);
    if (GP_Launcher::SimulateMode()) return GP_Util::CombinePath(GP_Util::StreamingAssetsPath(), "Arts_velmor/CGVideo", fileName);
    const std::string updated = GP_Util::GetGameCachePath(fileName);
    return FileExists(updated) ? updated : fallback;
}

VideoPlayer* LivePlayer() { return GP_LauncherUI::Instance() ? GP_LauncherUI::Instance()->VideoPlayer.Get() : nullptr; }

}  // namespace

void GP_LauncherUI::GP_ProgressUI::Describe(TypeBuilder<GP_ProgressUI>& type) {
    type.Field("Root", &GP_ProgressUI::Root, Stored)
        .Field("Background", &GP_ProgressUI::Background, Stored)
        .Field("Slider", &GP_ProgressUI::Slider, Stored)
        .Field("Message", &GP_ProgressUI::Message, Stored)
        .Field("Tips", &GP_ProgressUI::Tips, Stored);
}

void GP_LauncherUI::GP_ChannelVariant::Describe(TypeBuilder<GP_ChannelVariant>& type) {
    type.Field("channelId", &GP_ChannelVariant::channelId, Stored)
        .Field("backgroundId", &GP_ChannelVariant::backgroundId, Stored)
        .Field("videoName", &GP_ChannelVariant::videoName, Stored);
}

void GP_LauncherUI::Describe(TypeBuilder<GP_LauncherUI>& type) {
    using Self = GP_LauncherUI;
    type.Field("AppVersion", &Self::AppVersion, Stored)
        .Field("ResVersion", &Self::ResVersion, Stored)
        .Field("DebugOutput", &Self::DebugOutput, Stored)
        .Field("LaunchProgress", &Self::LaunchProgress, Stored)
        .Field("OnlineProgress", &Self::OnlineProgress, Stored)
        .Field("MessageBox", &Self::MessageBox, Stored)
        .Field("ChannelVariants", &Self::ChannelVariants, Stored)
        .Field("VideoPlayer", &Self::VideoPlayer, Stored)
        .Method("OnMessageBoxClick", &Self::OnMessageBoxClick, ByName);
}

GP_LauncherUI* GP_LauncherUI::Instance() { return Service<LiveScreen>().instance.Get(); }
GP_ProgressData& GP_LauncherUI::ProgressData() { return Service<LiveScreen>().progress; }

void GP_LauncherUI::SetInstance(GP_LauncherUI* screen) {
    Service<LiveScreen>().instance = screen;
    UIData::Get().msg_Dirty = true;
}

void GP_LauncherUI::OnCreate() {
    RegisterMessage(*this, AnsweredMessages());
    ApplyChannelVariant();
    tipsList = text::Split(GP_Launcher::Instance().ServerVersion()->GetValue("LoadingTips"), ';');
    HideProgress(OnlineProgress);
    ShowProgress(LaunchProgress);
    MessageBox.ConnectButtons();
    Scenes::SceneLoaded().Connect(this, [this](Scene& scene, LoadSceneMode) {
        if (scene.BuildIndex() == 0) ShowProgress(LaunchProgress);
    });
}

void GP_LauncherUI::OnDestroy() { RemoveMessage(*this, AnsweredMessages()); }

void GP_LauncherUI::ApplyChannelVariant() {
    if (ChannelVariants.empty()) return;
    const std::string id = VariantIdOf(GP_Launcher::Instance().OldVersionData()->ChannelId());
    const auto own = std::ranges::find(ChannelVariants, id, &GP_ChannelVariant::channelId);
    CurrentChannelVariant = own == ChannelVariants.end() ? ChannelVariants.front() : *own;
    if (LaunchProgress.Background) LaunchProgress.Background->SetSpriteId(CurrentChannelVariant.backgroundId);
}

void GP_LauncherUI::Update() {
    if (UIData& data = UIData::Get(); std::exchange(data.msg_Dirty, false)) MessageBox.Show(data);
    UpdateProgress();
    UpdateTips();
}

void GP_LauncherUI::UpdateProgress() {
    if (!RunningProgress || !RunningProgress->Slider) return;
    if (LaunchProgress.Root->ActiveSelf()) {
        RunningProgress->Slider->Owner().SetActive(!GP_Launcher::IsSubmitMode());
        UpdateVersions();
    }
    GP_ProgressData& progress = ProgressData();
    progress.Update();
    RunningProgress->Slider->SetValue(progress.NormalValue());
    RunningProgress->Message->SetText(progress.Message);
}

void GP_LauncherUI::UpdateVersions() {
    const GP_Launcher& launcher = GP_Launcher::Instance();
    AppVersion->SetText(GP_Localization::I18NFormat(GP_CODE::Short_CurVersion, std::vector{launcher.ClientResVersion()}));
    ResVersion->SetText(GP_Localization::I18NFormat(GP_CODE::Short_NewVersion, std::vector{launcher.ServerResVersion()}));
}

void GP_LauncherUI::UpdateTips() {
    if (updatingTips < 0) return;
    updatingTips += Time::Delta();
    if (updatingTips <= kSecondsPerTip) return;
    updatingTips = 0;
    if (LaunchProgress.Tips) LaunchProgress.Tips->SetText(tipsList[Random::Shared().Range(0, static_cast<int>(tipsList.size()))]);
}

void GP_LauncherUI::ShowProgress(GP_ProgressUI& progress) {
    if (progress.Root) progress.Root->SetActive(true);
    RunningProgress = &progress;
    updatingTips = tipsList.empty() ? kTipsStopped : kTipOverdue;
}

void GP_LauncherUI::HideProgress(GP_ProgressUI& progress) {
    if (progress.Root) progress.Root->SetActive(false);
    if (RunningProgress == &progress) RunningProgress = nullptr;
    updatingTips = kTipsStopped;
}

void GP_LauncherUI::OnMessage(const IMessage& message) {
    if (message.Name() == NotiConst::LAUNCH_SHOW_MESSAGE) {
        ShowMessage(message.Body().ToString());
    } else if (message.Name() == NotiConst::LAUNCH_CHANGE_PROGRESS) {
        const std::string body = message.Body().ToString();
        const auto value = text::ParseFloat(body);
        if (!value) throw Error(Format("The progress \"{0}\" is not a number", body));
        ChangeProgress(*value);
    }
}

void GP_LauncherUI::ShowMessage(std::string strMessage) {
    RunningProgress = nullptr;
    HideProgress(OnlineProgress);
    LaunchProgress.Root->SetActive(true);
    messageText = std::move(strMessage);
    LaunchProgress.Message->SetText(messageText);
}

void GP_LauncherUI::ChangeProgress(float value) {
    LaunchProgress.Slider->SetValue(value);
    LaunchProgress.Message->SetText(Format("{0}{1:F1}%", messageText, value * 100));
}

Task<> GP_LauncherUI::WaitForPrepareVideo() {
    return Instance() ? WaitForPrepareVideo(Instance()->CurrentChannelVariant.videoName) : Task<>();
}

Task<> GP_LauncherUI::WaitForPrepareVideo(std::string fileName) {
    const Ref<noxa::VideoPlayer> player = LivePlayer();
    if (!player || fileName.empty()) co_return;
    player->SetUrl(VideoAddress(fileName, player->Url()));
    player->SetEnabled(!player->Url().empty());
    if (player->Enabled()) player->Prepare();
    while (player && player->IsPreparing()) co_await NextFrame();
}

void GP_LauncherUI::PlayVideo(bool state) {
    noxa::VideoPlayer* player = LivePlayer();
    if (!player) return;
    state ? player->Play() : player->Stop();
    player->Owner().SetActive(state);
}

void GP_LauncherUI::MuteVideo(bool state) {
    if (noxa::VideoPlayer* player = LivePlayer(); player && player->CanSetAudioVolume()) player->SetAudioMute(0, state);
}

void GP_LauncherUI::ShowDebugInfo(bool state) {
    GP_LauncherUI* screen = Instance();
    if (!screen || screen->DebugOutput->Owner().ActiveSelf() == state) return;
    screen->DebugOutput->Owner().SetActive(state);
    screen->CorUpdateDebugInfo.Stop();
    if (state) screen->CorUpdateDebugInfo = screen->StartRoutine(screen->UpdateDebugInfo());
}

Routine GP_LauncherUI::UpdateDebugInfo() {
    while (true) {
        std::string info;
        LoaderSettings::Get().OnUpdateDebugInfoEvent.Fire(info);
        DebugOutput->SetText(std::move(info));
        co_await NextFrame();
    }
}

}  // namespace noxa
