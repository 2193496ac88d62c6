#pragma once

#include <string>
#include <vector>

#include "engine/core/task.h"
#include "engine/gui/controls/slider.h"
#include "engine/video/video_player.h"
#include "framework/facade/view.h"
#include "launcher/screen/message_box.h"
#include "resources/base/error_data.h"
#include "resources/base/progress_data.h"
#include "ui/sprites/as_image.h"

namespace noxa {

/// The launcher screen, and the launcher's way of talking to the player.
///
/// Questions and progress are static, and work whether or not a screen is alive: a screen only shows them, once a
/// frame. Main thread only, apart from the counters of `ProgressData`.
class GP_LauncherUI final : public View {
public:
    using Arguments = GP_IErrorData::Arguments;

    struct GP_ProgressUI {
        static void Describe(TypeBuilder<GP_ProgressUI>& type);

        Ref<SceneObject> Root;
        Ref<AS_Image> Background;
        Ref<noxa::Slider> Slider;
        Ref<TextGraphic> Message;
        Ref<TextGraphic> Tips;
    };

    /// The look of one distribution channel.
    struct GP_ChannelVariant {
        static void Describe(TypeBuilder<GP_ChannelVariant>& type);

        std::string channelId;
        std::string backgroundId;
        std::string videoName;
    };

    static void Describe(TypeBuilder<GP_LauncherUI>& type);

    /// The screen that the launcher made; null before that, and still null while it is being created.
    static GP_LauncherUI* Instance();
    static void SetInstance(GP_LauncherUI* screen);
    static GP_ProgressData& ProgressData();

    /// Asks a prompt, and ends with true for the second button. Any other code ends with true at once.
    static Task<bool> ShowMessageBox(GP_CODE code, Arguments objs = std::nullopt);
    /// The same, but a progress code becomes the progress line, and asks the prompt that its text names.
    static Task<bool> DisplayError(GP_CODE code, bool autoSetErrorData = false, Arguments errorArgs = std::nullopt);
    /// Shows `err_code` for a failure, or else the failure's own code; `suc_code` for a success.
    static Task<bool> DisplayError(const GP_IErrorData& err_data, GP_CODE err_code, GP_CODE suc_code, bool autoSetErrorData);

    /// Where `NeedPrompt`, asks once in a run whether to download so much. Two refusals quit.
    static Task<> PromptForUpdate(int channelId, bool updateRes, bool updateBaseRes);
    /// The Korean channels must ask before they download over anything but a local network.
    static bool NeedPrompt(int channelId);
    static Task<int64_t> GetDownloadSize(bool updateRes, bool updateBaseRes);

    /// Of the channel's video, or of a named one. Without a name, a file or a player, and for a file that cannot be
    /// played, the task ends all the same.
    static Task<> WaitForPrepareVideo();
    static Task<> WaitForPrepareVideo(std::string fileName);
    static void PlayVideo(bool state);
    static void MuteVideo(bool state);
    /// The overlay shows what the listeners of `LoaderSettings::OnUpdateDebugInfoEvent` write.
    static void ShowDebugInfo(bool state);

    void OnMessage(const IMessage& message) override;
    /// Takes the progress line over from `ProgressData`, and stops the tips.
    void ShowMessage(std::string strMessage);
    /// From 0 to 1; the percentage follows the last message.
    void ChangeProgress(float value);
    /// `progress` is one of this screen's two groups.
    void ShowProgress(GP_ProgressUI& progress);
    void HideProgress(GP_ProgressUI& progress);
    void OnMessageBoxClick(int index) { UIData::Get().Answer(index); }

    /// The installed resource version, despite its name, and the server's.
    Ref<TextGraphic> AppVersion;
    Ref<TextGraphic> ResVersion;
    Ref<TextGraphic> DebugOutput;
    GP_ProgressUI LaunchProgress;
    GP_ProgressUI OnlineProgress;
    GP_MessageBoxUI MessageBox;
    /// The first serves every channel that has none of its own.
    std::vector<GP_ChannelVariant> ChannelVariants;
    Ref<noxa::VideoPlayer> VideoPlayer;

private:
    static constexpr float kTipsStopped = -1;

    void OnCreate() override;
    void Update() override;
    void OnDestroy() override;

    void ApplyChannelVariant();
    void UpdateProgress();
    void UpdateVersions();
    void UpdateTips();
    Routine UpdateDebugInfo();

    std::vector<std::string> tipsList;
    float updatingTips = kTipsStopped;  // Seconds since the last tip.
    Routine CorUpdateDebugInfo;
    GP_ChannelVariant CurrentChannelVariant;
    GP_ProgressUI* RunningProgress = nullptr;
    std::string messageText;
};

using UpdateDebugInfoEvent = Event<Ref<GP_LauncherUI>>;

}  // namespace noxa
