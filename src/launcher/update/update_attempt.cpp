#include "launcher/update/update_attempt.h"

#include "engine/os/drafts.h"
#include "launcher/launcher.h"
#include "launcher/screen/launcher_ui.h"
#include "resources/base/patcher_util.h"
#include "resources/download/back_download.h"
#include "resources/loader/resource_manager.h"
#include "resources/scheduling/task_ex.h"

namespace noxa {

UpdateAttempt::UpdateAttempt(std::vector<std::string> baseUrls, FileList serverList, FileList localList)
    : m_BaseURLs(std::move(baseUrls)), m_ServerList(std::move(serverList)), m_LocalList(std::move(localList)) {
    TaskEx::CreateLimitedTaskFactory(m_Factory, m_TokenSource, kTaskLimit);
}

Task<> UpdateAttempt::Run() {
    const auto keepAlive = shared_from_this();
    DoCleanCache();
    co_await StartDownloadRes();
    ThrowIfCancelled();
    co_await UpdateLocalCache();
    co_await EndUpdateRes();
}

void UpdateAttempt::ThrowIfCancelled() const {
    // A cancelled attempt stops where it is, and the screen keeps the line of the step that failed.
    if (m_TokenSource.stop_requested()) throw NoxaClientException(eNoxaClientError::ApplicationQuitting);
}

void UpdateAttempt::DoCleanCache() {
    const std::string luaFolder = GP_Util::LuaFolderName();
    const std::string otherLuaFolder = GP_Util::LuaIngoreName();
    for (const auto& [path, item] : m_LocalList->Content) {
        if (!item->ForUpdate() || path.starts_with(otherLuaFolder) || m_ServerList->Content.contains(path)) continue;
        GP_Util::DeleteFile(GP_Util::PersistentDataPath(), path);
        if (path.starts_with(GP_Util::ConfigFolderName)) {
            m_CfgDelList.push_back(item);
        } else if (path.starts_with(luaFolder)) {
            m_LuaDelList.push_back(item);
        }
    }
}

Task<> UpdateAttempt::EndUpdateRes() {
    ThrowIfCancelled();
    co_await ClearCacheFiles();
    co_await UpdateLocaVersion();
    co_await GP_ResourceManager::Init(/*ignoreCache=*/false);
}

Task<> UpdateAttempt::ClearCacheFiles() {
    const Task<> copies = RunOnPool([self = shared_from_this()] {
        const Files& files = self->m_DownloadContent;
        ParallelFor(files.size(), [&](size_t index) {
            if (!files[index]->Item()->Compressed()) files[index]->Install();
        });
        DeleteAbandonedDrafts(GP_Util::PersistentDataPath());
    });
    co_await copies;
    // Tables and scripts live on inside the database and the script package.
    co_await GP_Util::DeleteDirectoryAsync(GP_Util::Cache().ConfigFolderPath);
    co_await GP_Util::DeleteDirectoryAsync(GP_Util::Cache().LuaFolderPath);
    co_await GP_Util::DeleteDirectoryAsync(GP_Util::PersistentCachePath());
    m_DownloadContent.clear();
}

Task<> UpdateAttempt::UpdateLocaVersion() {
    const Task<> saved = RunOnPool([self = shared_from_this()] { self->UnionFileList(); });
    co_await saved;
    // Only now: a retry after a failed save must still find the old list. Others hold this very object.
    m_LocalList->Assign(m_ServerList->Content, m_ServerList->ContentBytes, m_ServerList->Hashes);
    GP_BackDownload::ForgetPlan();
    GP_Launcher::SetClientResVersion(GP_Launcher::Instance().ServerResVersion());
}

void UpdateAttempt::UnionFileList() {
    for (const auto& [path, item] : m_ServerList->Content) {
        if (const auto local = m_LocalList->Find(path)) item->SetExisted(local->Existed());
    }
    m_ServerList->SaveWithHashes(GP_Util::Cache().FileListPath);
}

void UpdateAttempt::ReportProgress(int64_t done, int64_t total) {
    GP_ProgressData& progress = GP_LauncherUI::ProgressData();
    progress.SetValue({static_cast<float>(done), static_cast<float>(total)});
    GP_Launcher::Instance().ReportPoint(REPORT_POINT::UpdateResProgress, std::clamp(progress.NormalValue(), 0.f, 1.f));
}

}  // namespace noxa
