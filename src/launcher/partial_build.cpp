#include "engine/core/waits.h"
#include "launcher/launcher.h"
#include "launcher/platform/platform.h"
#include "launcher/screen/launcher_ui.h"
#include "resources/base/patcher_log.h"
#include "resources/base/patcher_util.h"
#include "resources/download/back_download.h"
#include "resources/download/download_package.h"

namespace noxa {
namespace {

constexpr float kSpareBytes = 50 * 1024 * 1024;
constexpr float kPollSeconds = 0.5f;
/// The download narrows once the game runs, and needs the network and the processors itself.
constexpr uint32_t kWorkersWhileWaiting = 4;
constexpr uint32_t kWorkersInGame = 3;
constexpr uint32_t kFilesPerWorker = 4;

}  // namespace

Task<> GP_Launcher::StartMicroClient() {
    co_await InitBackdownloadTask();
    if (needUpdateBaseResource()) co_await GP_LauncherUI::PromptForUpdate(ChannelId, /*updateRes=*/false, /*updateBaseRes=*/true);
    GP_BackDownload::allCompletedHandler().Connect(this, std::bind_front(&GP_Launcher::AllResDownloadedCallback, this));
    co_await AwaitStorageSpace();

    GP_BackDownload::SetParallelNum(kWorkersWhileWaiting, kFilesPerWorker);
    GP_BackDownload::StartDownload();
    if (needUpdateBaseResource()) co_await AwaitBaseResources();
    GP_BackDownload::SetParallelNum(kWorkersInGame, kFilesPerWorker);
}

Task<> GP_Launcher::InitBackdownloadTask() {
    const Stopwatch watch;
    const LoaderSettings& loader = LoaderSettings::Get();
    const Task<> planned = GP_BackDownload::InitializeAsync(GP_Util::PersistentDataPath(), m_ServerVersion->ResPatchCDNs(),
                                                            loader.CurrentVariant, loader.DefaultVariant);
    co_await planned;
    GP_Debug::LogError("GP_BackDownload.InitializeAsync ---------> duration: {0}ms", watch.Milliseconds());
}

Task<> GP_Launcher::AwaitStorageSpace() {
    const float needed = GP_BackDownload::GetDownloadProgress().y + kSpareBytes;
    const std::vector size{GP_Util::FormatSize(static_cast<int64_t>(needed))};
    int64_t available = Platform().GetAvailableStorgeSpace();
    while (available > 0 && static_cast<float>(available) < needed) {
        const bool measureAgain = co_await GP_LauncherUI::ShowMessageBox(GP_CODE::Prompt_NeedMoreStorgeSpace, size);
        if (measureAgain) {
            available = Platform().GetAvailableStorgeSpace();
        } else {
            Platform().QuitApplication();
        }
        co_await RealSeconds(kPollSeconds);
    }
}

Task<> GP_Launcher::AwaitBaseResources() {
    // Asked for again each time, since a new file list makes a new package.
    const auto progress = [] {
        const auto base = GP_BackDownload::GetPackageDownloadRequest(GP_Define::BaseResPackageName);
        return base ? Vector2(base->GetDownloadProgress()) : Vector2();
    };
    Vector2 bytes = progress();
    GP_ProgressData& shown = GP_LauncherUI::ProgressData();
    if (bytes.x < bytes.y) shown.Reset(GP_CODE::Outer_UpdateBaseResource, bytes.x, bytes.y);
    while (bytes.x < bytes.y) {
        if (GP_BackDownload::HasHeldDownloads()) {
            const bool retry = co_await GP_LauncherUI::DisplayError(GP_CODE::Prompt_UpdateResFailed);
            if (!retry) {
                Platform().QuitApplication();
                // The base resources never count as done on the way out.
                while (true) co_await RealSeconds(kPollSeconds);
            }
            GP_BackDownload::RetryHeldDownloads();
        }
        co_await RealSeconds(kPollSeconds);
        bytes = progress();
        shown.SetValue(bytes);
    }
    GP_Prefs::SetDone(GP_Prefs::kBaseResDone, true);
}

void GP_Launcher::AllResDownloadedCallback() {
    GP_Prefs::SetDone(GP_Prefs::kAllResDone, true);
    ReportPoint(REPORT_POINT::AllResComplete);
}

}  // namespace noxa
