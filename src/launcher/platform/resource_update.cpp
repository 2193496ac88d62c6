#include "launcher/launcher.h"
#include "launcher/platform/platform.h"
#include "launcher/screen/launcher_ui.h"
#include "launcher/update/update_attempt.h"
#include "resources/base/patcher_log.h"
#include "resources/base/patcher_util.h"

namespace noxa {
namespace {

/// Null unless a mirror delivers a list that can be used; one that names an unsafe path cannot.
Task<std::shared_ptr<GP_FileListHandle>> DownloadFileList(std::vector<std::string> mirrors, std::string version) {
    const auto list = std::make_shared<GP_FileListHandle>();
    try {
        const auto download = list->DownloadAsync(mirrors, GP_Util::CombinePath(version, GP_Util::FileListFileName));
        const GP_ErrorData result = co_await download;
        if (result) co_return list;
    } catch (const Error& error) {
        GP_Debug::LogException(error);
    }
    co_return nullptr;
}

}  // namespace

Task<> GP_Platform::UpdateResAsync() {
    GP_Launcher& launcher = GP_Launcher::Instance();
    if (!CanUpdateRes(launcher)) {
        co_await GP_LauncherUI::DisplayError(GP_CODE::Prompt_CannotUpdateRes);
        QuitApplication();
        co_return;
    }
    GP_LauncherUI::ProgressData().ResetMessage(GP_CODE::Outer_UpdateRes);
    GP_Debug::Log("[GP_Platform] UpdateResAsync ---> Begin update res, clientVersion: {0}, serverVersion: {1}",
                  OldVersion, NewVersion);
    co_await CorUpdateRes(launcher);
}

bool GP_Platform::CanUpdateRes(GP_Launcher& launcher) {
    OldVersion = launcher.ClientResVersion();
    NewVersion = launcher.ServerResVersion();
    BaseURLs = launcher.ServerVersion()->ResPatchCDNs();
    return !BaseURLs.empty();
}

Task<> GP_Platform::CorUpdateRes(GP_Launcher& launcher) {
    const Ref<GP_Launcher> owner = launcher;
    GP_LauncherUI::ProgressData().Reset(GP_CODE::Outer_LoadServerVersion);
    const FileList serverList = co_await LoadServerFileList();
    const FileList localList = co_await LoadLocalFileList(*owner);

    const auto attempt = [this, serverList, localList] { return BeginUpdateRes(serverList, localList); };
    const auto onFailure = [this](std::exception_ptr error) {
        GP_Debug::LogError("UpdateRes -> " + GP_Util::GetMessage(error));
        return DisplayUpdateFailedInfo(GP_CODE::Prompt_UpdateResFailed);
    };
    const Task<> update = GP_Util::TryUntilSuccess(attempt, onFailure);
    co_await update;
    m_Attempt = nullptr;
}

Task<> GP_Platform::BeginUpdateRes(FileList serverList, FileList localList) {
    if (m_Attempt) {
        // Two attempts would write the same files of the download cache.
        m_Attempt->Cancel();
        co_await m_Attempt->Settled();
    }
    m_Attempt = std::make_shared<UpdateAttempt>(BaseURLs, serverList, localList);
    co_await m_Attempt->Run();
}

Task<GP_Platform::FileList> GP_Platform::LoadServerFileList() {
    while (true) {
        const FileList list = co_await DownloadFileList(BaseURLs, NewVersion);
        if (list) co_return list;
        co_await DisplayUpdateFailedInfo(GP_CODE::Prompt_UpdateResFailed);
    }
}

Task<GP_Platform::FileList> GP_Platform::LoadLocalFileList(GP_Launcher& launcher) {
    const FileList list = launcher.CacheFileList();
    co_await launcher.LoadFileList();
    co_return list;
}

Task<int64_t> GP_Platform::GetDownloadSize() {
    const FileList serverList = co_await LoadServerFileList();
    const FileList localList = GP_Launcher::Instance().CacheFileList();
    const auto size = RunOnPool([=] { return UpdateSet::Between(*serverList, *localList).downloadSize; });
    co_return co_await size;
}

}  // namespace noxa
