#include "engine/core/hash.h"
#include "engine/core/waits.h"
#include "engine/os/device.h"
#include "engine/os/files.h"
#include "engine/os/shell.h"
#include "launcher/launcher.h"
#include "launcher/platform/platform.h"
#include "launcher/screen/launcher_ui.h"
#include "resources/base/patcher_log.h"
#include "resources/base/patcher_util.h"
#include "resources/data/file_hashes.h"
#include "resources/download/http_connection.h"

namespace noxa {
namespace {

Routine ShowProgressOf(std::shared_ptr<HttpRequest> request) {
    while (!request->IsDone()) {
        GP_LauncherUI::ProgressData().SetValue(
            {static_cast<float>(request->ProgressX), static_cast<float>(request->ProgressY)});
        co_await RealSeconds(1);
    }
}

/// What the publisher signed for the package of that name, in the hash list of the server's version; empty if no
/// resource mirror has a list that verifies and names it.
Task<std::string> SignedPackageHash(std::string name) {
    GP_Launcher& launcher = GP_Launcher::Instance();
    const std::string list = GP_Util::CombinePath(launcher.ServerResVersion(), GP_Util::FileListFileName);
    for (const std::string& mirror : launcher.ServerVersion()->ResPatchCDNs()) {
        try {
            const Task<FileHashes> download = FileHashes::Download(GP_Util::CombinePath(mirror, list));
            const FileHashes hashes = co_await download;
            if (std::string hash = hashes.Find(name); !hash.empty()) co_return hash;
            GP_Debug::LogError("The signed hash list of {0} does not name the package {1}", mirror, name);
        } catch (const Error& error) {
            GP_Debug::LogException(error);
        }
    }
    co_return "";
}

}  // namespace

Task<> GP_Platform::UpdateAppAsync() {
    GP_Launcher& launcher = GP_Launcher::Instance();
    if (!CanUpdateApp(launcher)) {
        co_await GP_LauncherUI::DisplayError(GP_CODE::Prompt_AppVersionTooLow);
        QuitApplication();
        co_return;
    }
    GP_LauncherUI::ProgressData().ResetMessage(GP_CODE::Outer_UpdateApp);
    co_await CorUpdateApp(launcher);
}

bool GP_Platform::CanUpdateApp(GP_Launcher& launcher) {
    OldVersion = launcher.ClientAppVersion();
    NewVersion = launcher.ServerAppVersion();
    BaseURLs = launcher.ServerVersion()->AppPatchCDNs();
    return !BaseURLs.empty() || CanUpdateAppFromMarket(launcher);
}

bool GP_Platform::CanUpdateAppFromMarket(GP_Launcher& launcher) const {
    GP_VersionHandle& client = *launcher.ClientVersion();
    return client.IsValidChannel() && !client.MarketUrl().empty();
}

Task<> GP_Platform::CorUpdateApp(GP_Launcher& launcher) {
    if (CanUpdateAppFromMarket(launcher)) {
        const std::string market = launcher.ClientVersion()->MarketUrl();
        co_await GP_LauncherUI::DisplayError(GP_CODE::Prompt_AppVersionTooLow);
        JumpToTheMarket(Device::ApplicationIdentifier(), market);
        QuitApplication();
    } else if (launcher.ServerVersion()->UpdateAppByBrowser() == GP_Util::JsonTrue) {
        co_await GP_LauncherUI::DisplayError(GP_CODE::Prompt_AppVersionTooLow);
        const std::string page = FirstAppMirror();
        Shell::Get().OpenAddress(page);
        GP_Debug::Log("Update app from web. Url = {0}", page);
        QuitApplication();
    }
}

Task<> GP_Platform::DownloadAndInstall() {
    co_await CheckNetStateBeforeUpdate();
    const std::string path = PackagePath();
    co_await DownloadPackage(path);
    while (!Install(path)) {
        GP_Debug::Log("Install APK Failed. Path = {0}", path);
        co_await DisplayUpdateFailedInfo(GP_CODE::Prompt_UpdateAppFailed);
        if (!FileExists(path)) co_await DownloadPackage(path);
    }
    co_await NextFrame();
    RestartApplication();
}

std::string GP_Platform::FirstAppMirror() const {
    if (BaseURLs.empty()) throw Error("The server lists no mirror of the application");
    return BaseURLs.front();
}

std::string GP_Platform::PackagePath() const {
    const std::string address = FirstAppMirror();
    const std::string name = address.substr(address.find_last_of("/\\") + 1);
    if (name.empty() || name == "." || name == "..") throw Error(Format("{0} does not name a package file", address));
    return GP_Util::CombinePath(GP_Util::TemporaryCachePath(), name);
}

Task<> GP_Platform::DownloadPackage(std::string path) {
    const std::vector<std::string> addresses = GetAppDownloadUri();
    const std::string name = std::filesystem::path(path).filename();
    MakeParentFolders(path);
    std::string signedHash;
    for (size_t turn = 0;; ++turn) {
        if (signedHash.empty()) signedHash = co_await SignedPackageHash(name);
        const auto request = HttpConnection::Get(addresses[turn % addresses.size()], path, /*continueDownload=*/true);
        const auto transfer = request->Send();
        ShowProgressOf(request).Start();
        co_await transfer;
        GP_ProgressData& progress = GP_LauncherUI::ProgressData();
        progress.SetValue({static_cast<float>(request->ProgressX), static_cast<float>(request->ProgressY)});
        progress.Settle();
        if (request->IsError()) {
            GP_Debug::LogException(request->Exception());
        } else if (!signedHash.empty() && ToHex(Sha256::OfFile(path)) == signedHash) {
            co_return;
        } else {
            // Installing it would run whatever the mirror chose; resuming it would keep the wrong bytes.
            GP_Debug::LogError("{0} is not the package that the publisher signed, so it is deleted", request->Url());
            GP_Util::DeleteFile(path);
        }
        co_await DisplayUpdateFailedInfo(GP_CODE::Prompt_UpdateAppFailed);
    }
}

}  // namespace noxa
