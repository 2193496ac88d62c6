/*
 * Brings the package's files into the data folder after an installation or a change of the
 * application's version. It loads the package's file list, then either reconciles what is already
 * there with the package or wipes the folder. Both ways copy the files, make the package's list
 * the cached one, decode, and only then store the versions. The cached list's marks and the shared
 * progress data carry state between the steps.
 */
#include "engine/os/drafts.h"
#include "launcher/install/package_release.h"
#include "launcher/launcher.h"
#include "launcher/screen/launcher_ui.h"
#include "resources/base/patcher_log.h"
#include "resources/base/patcher_util.h"
#include "resources/download/back_download.h"

namespace noxa {
namespace {

// `Y` is the total that `IncreaseValue` counts towards; it grows as each step learns how much it
// has to do.
void AddToProgressTotal(size_t count) { GP_LauncherUI::ProgressData().Y += static_cast<float>(count); }

/// Deletes a download that the package's file replaces, and marks the cached item as dealt with.
void Reconcile(const GP_FileListHandle& cacheFileList, const GP_FileListItem& packaged) {
    const auto cached = cacheFileList.Find(packaged.R);
    if (!cached) return;
    // A download with the same content as the package's file stays on disk.
    if (cached->Existed() && !cached->InPackage() && !cached->SameContent(&packaged)) {
        GP_Util::DeleteFile(GP_Util::PersistentDataPath(), packaged.R);
    }
    // The mark is cleared for a kept file too, or `DeleteLeftovers` would take it for one that the
    // package no longer has.
    cached->SetExisted(false);
}

/// After `Reconcile`, what is still marked present is what the package no longer has.
void DeleteLeftovers(const GP_FileListHandle& cacheFileList) {
    for (const auto& [path, item] : cacheFileList.Content) {
        // Counts items that are not deleted as well, because the whole list was added to the
        // total.
        GP_LauncherUI::ProgressData().IncreaseValue();
        if (item->Existed() && item->ForRuntime()) GP_Util::DeleteFile(GP_Util::PersistentDataPath(), path);
    }
}

/// Folders stay, and a link is deleted instead of followed.
void DeleteEveryFile(const std::string& folder) {
    // The files are collected before the first is deleted, so the total is known and the walk does
    // not meet its own changes.
    const auto files = GP_Util::RecurseDirectory(folder, /*includeSelf=*/false, /*needRecursive=*/true, /*includeDirectory=*/false);
    AddToProgressTotal(files.size());
    for (const FileSystemEntry& file : files) {
        file.Delete();
        GP_LauncherUI::ProgressData().IncreaseValue();
    }
}

}  // namespace

Task<> GP_Launcher::CleanApplication() {
    GP_LauncherUI::ProgressData().Reset(GP_CODE::Outer_ReleasePackageFiles);
    FirstInstallation = true;
    const Stopwatch watch;
    const auto localFileList = std::make_shared<GP_FileListHandle>();
    // Only a successful load leaves the loop; after a failure the error is shown and the load is
    // tried again.
    while (true) {
        const GP_ErrorData result = co_await localFileList->LoadAsync(GP_Define::L().FileListPath, "", "");
        if (result) break;
        co_await GP_LauncherUI::DisplayError(GP_CODE::Prompt_ReleaseFileFailed);
    }
    localFileList->AttachHashesBeside(GP_Define::L().FileListPath);
    GP_Debug::Log("[GP_Launcher] CleanApplication, load local file list, duration: {0}", watch.Milliseconds());

    AddToProgressTotal(localFileList->Content.size());
    if (isAppVersionChanged()) {
        co_await CleanApplicationForAppVersionChanged(localFileList);
    } else {
        co_await CleanApplicationForFirstInstall(localFileList);
    }
}

Task<> GP_Launcher::CleanApplicationForFirstInstall(std::shared_ptr<GP_FileListHandle> localFileList) {
    // The cached items are a second share of the work: 300 packaged and 120 cached files make a
    // total of 420.
    AddToProgressTotal(m_CacheFileList->Content.size());
    PackageRelease release;
    const PackageRelease::Visitor reconcile = [list = m_CacheFileList](const auto& item) { Reconcile(*list, item); };
    co_await release.CopyFiles(localFileList, reconcile);
    // Must wait for `CopyFiles` to end, since a packaged item not yet visited would still be
    // marked present and its file deleted.
    DeleteLeftovers(*m_CacheFileList);
    DeleteAbandonedDrafts(GP_Util::PersistentDataPath());
    // Replaces the cached list, so it has to follow `DeleteLeftovers`, which reads the old one.
    AdoptFileList(*localFileList);
    co_await release.DecodeFiles("decode files1");

    // The application's version comes last: it is what says that the release need not be repeated.
    SetClientResVersion(m_ClientVersion->ResVersion());
    SetClientAppVersion(m_ClientVersion->AppVersion());
}

Task<> GP_Launcher::CleanApplicationForAppVersionChanged(std::shared_ptr<GP_FileListHandle> localFileList) {
    Stopwatch watch;
    DeleteEveryFile(GP_Util::PersistentDataPath());
    // The list in memory is emptied along with the folder, so it names no file that is gone.
    m_CacheFileList->Assign({}, {});
    GP_Debug::Log("[GP_Launcher] CleanApplication, clean cache files, duration: {0}", watch.Milliseconds());

    watch.Restart();
    PackageRelease release;
    // No visitor is needed, as there are no downloads left to reconcile.
    co_await release.CopyFiles(localFileList, nullptr);
    AdoptFileList(*localFileList);
    GP_Debug::Log("[GP_Launcher] clean application, movie files, duration: {0}", watch.Milliseconds());
    co_await release.DecodeFiles("decode files2");

    watch.Restart();
    // The files behind these two marks went with the folder, so neither may stay set.
    GP_Prefs::SetDone(GP_Prefs::kBaseResDone, false);
    GP_Prefs::SetDone(GP_Prefs::kAllResDone, false);
    SetClientResVersion(m_LocalVersion->ResVersion());
    SetClientAppVersion(m_LocalVersion->AppVersion());

    // The version in memory dates from before the wipe. It is cleared and loaded again before the
    // resource manager is set up.
    m_ClientVersion->CleanContent();
    co_await LoadLocalVersion(/*ignoreCache=*/true);
    GP_Debug::Log("[GP_Launcher] CleanApplication ---> After clean, localAppVersion: {0}, localResVersion: {1}, cacheFileCount: {2}",
                  m_ClientVersion->AppVersion(), m_ClientVersion->ResVersion(), m_CacheFileList->Content.size());
    co_await InitResourceManager();
    GP_Debug::Log("[GP_Launcher] clean application, restart application, duration: {0}", watch.Milliseconds());
}

// Gives memory and disk the same list and hashes. Both callers run it once the files are copied
// and before they are decoded.
void GP_Launcher::AdoptFileList(const GP_FileListHandle& localFileList) {
    m_CacheFileList->Assign(localFileList.Content, localFileList.ContentBytes, localFileList.Hashes);
    m_CacheFileList->SaveWithHashes(GP_Define::C().FileListPath);
    GP_BackDownload::ForgetPlan();
}

}  // namespace noxa
