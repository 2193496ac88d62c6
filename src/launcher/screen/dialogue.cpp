#include "engine/core/log.h"
#include "engine/core/waits.h"
#include "engine/os/device.h"
#include "launcher/launcher.h"
#include "launcher/platform/platform.h"
#include "launcher/screen/launcher_ui.h"
#include "resources/base/patcher_log.h"
#include "resources/base/patcher_util.h"
#include "resources/download/back_download.h"

namespace noxa {
namespace {

using enum GP_CODE;

constexpr std::array kNamedPrompts{
    Prompt_FixApplication,       Prompt_NeedMoreStorgeSpace,     Prompt_NoNetworkReachable, Prompt_UpdateWitoutWIFI,
    Prompt_CannotUpdateRes,      Prompt_AppVersionTooLow,        Prompt_RestartToUpdate,    Prompt_CloseInstances,
    Prompt_RestartToApplyUpdate, Prompt_UpdateResEnsure,         Prompt_LoadClientVersionFailed,
    Prompt_ReleaseFileFailed,    Prompt_LoadServerVersionFailed, Prompt_UpdateAppFailed,    Prompt_UpdateResFailed,
    Prompt_FixApplicationFailed, Prompt_EnterGameFailed,         Prompt_LoadLauncherSettingFailed};

struct Dialogue {
    GP_MessageBoxUI builtInBox;
    bool downloadConfirm = false;
};

/// For the words without which a box makes no sense; the launcher's texts may be what has failed to load.
std::string WordOr(GP_CODE code, const char* fallback) {
    const auto item = GP_Localization::FindItem(code);
    return item && !item->Word.empty() ? item->Word : fallback;
}

void Ask(GP_CODE code, const GP_LauncherUI::Arguments& arguments) {
    UIData& data = UIData::Get();
    int promptId = 0;
    data.msg_Title = WordOr(Short_Notice, "Notice");
    data.msg_Content = GP_Localization::I18NFormat(code, promptId, arguments);
    GP_Debug::Log("Asks: {0}", data.msg_Content);  // So that a log tells where a player was held up.
    data.msg_Button1Label = GP_Localization::I18N(static_cast<GP_CODE>(promptId / 100 % 100));
    data.msg_Button2Label = GP_Localization::I18N(static_cast<GP_CODE>(promptId % 100));
    if (data.msg_Button1Label.empty() && data.msg_Button2Label.empty()) data.msg_Button2Label = WordOr(Short_Ok, "OK");
    data.msg_Dirty = data.msg_Enabled = data.msg_WaitInput = true;
}

/// Shows the built-in box for as long as a question waits and no screen is there to show it.
void UpdateBuiltInBox() {
    GP_MessageBoxUI& box = Service<Dialogue>().builtInBox;
    if (UIData::Get().msg_WaitInput && !GP_LauncherUI::Instance()) {
        if (!box.Root) box = GP_MessageBoxUI::MakeBuiltIn();
        box.Show(UIData::Get());
    } else if (box.Root) {
        box.Root->DestroyImmediate();
    }
}

}  // namespace

Task<bool> GP_LauncherUI::ShowMessageBox(GP_CODE code, Arguments objs) {
    if (code <= Prompt_Begin || code >= Prompt_End) co_return true;
    Ask(code, objs);
    const UIData& data = UIData::Get();
    const int answersBefore = data.answerCount;
    for (UpdateBuiltInBox(); data.answerCount == answersBefore; UpdateBuiltInBox()) co_await NextFrame();
    co_return data.msg_Result;
}

Task<bool> GP_LauncherUI::DisplayError(GP_CODE code, bool /*autoSetErrorData*/, Arguments errorArgs) {
    if (code > Outer_Begin && code < Outer_End) {
        int promptId = 0;
        std::string line = GP_Localization::I18NFormat(code, promptId, errorArgs);
        GP_Debug::Log(line);
        ProgressData().ResetMessage(std::move(line), 0);
        const auto prompt = static_cast<GP_CODE>(promptId);
        code = std::ranges::count(kNamedPrompts, prompt) > 0 ? prompt : Unknow;
    }
    return ShowMessageBox(code, std::move(errorArgs));
}

Task<bool> GP_LauncherUI::DisplayError(const GP_IErrorData& err_data, GP_CODE err_code, GP_CODE suc_code, bool /*autoSetErrorData*/) {
    const GP_CODE failure = err_code == Unknow ? err_data.ErrorCode() : err_code;
    return DisplayError(err_data.IsError() ? failure : suc_code, false, err_data.ErrorArgs());
}

bool GP_LauncherUI::NeedPrompt(int channelId) {
    return GP_Util::isKoreaChannel(channelId) && Device::Network() != Reachability::Local;
}

Task<int64_t> GP_LauncherUI::GetDownloadSize(bool updateRes, bool updateBaseRes) {
    const Ref<GP_Launcher> launcher = GP_Launcher::Instance();
    int64_t total = 0;
    if (updateRes && GP_Platform::Instance().CanUpdateRes(*launcher)) {
        total = co_await GP_Platform::Instance().GetDownloadSize();
        Log::Info("计算下载大小, 添加热更包后 ---------> {0}", GP_Util::FormatSize(total));
    }
    if (updateBaseRes && launcher->needUpdateBaseResource()) {
        if (GP_BackDownload::GetBaseResSize() <= 0) co_await launcher->InitBackdownloadTask();
        total += GP_BackDownload::GetBaseResSize();
        Log::Info("计算下载大小, 添加B包后 ---------> {0}", GP_Util::FormatSize(total));
    }
    co_return total;
}

Task<> GP_LauncherUI::PromptForUpdate(int channelId, bool updateRes, bool updateBaseRes) {
    if (Service<Dialogue>().downloadConfirm || !NeedPrompt(channelId)) co_return;
    const int64_t size = co_await GetDownloadSize(updateRes, updateBaseRes);
    const std::vector arguments{GP_Util::FormatSize(size)};
    bool agreed = size <= 0;
    for (int asked = 0; !agreed && asked < 2; ++asked) agreed = co_await ShowMessageBox(Prompt_UpdateResEnsure, arguments);
    if (!agreed) GP_Platform::Instance().QuitApplication();
    Service<Dialogue>().downloadConfirm = true;
}

}  // namespace noxa
