/*
 * Repairs an installation at the player's request by checking the installed runtime files against
 * the cached file list and fetching again those that fail. StartFixApplication asks for consent
 * and lets one repair run at a time, and OnFixApplication walks the list. A bad file goes through
 * FetchUntilSuccess, which repeats Fetch over the server's mirrors until it works or the player
 * gives up. In a partial build, files below the highest priority are only marked as missing, for
 * the background download to bring.
 */
#include "engine/core/waits.h"
#include "engine/os/files.h"
#include "launcher/launcher.h"
#include "launcher/platform/platform.h"
#include "launcher/screen/launcher_ui.h"
#include "launcher/update/downloaded_file.h"
#include "resources/base/patcher_util.h"
#include "resources/download/back_download.h"
#include "resources/download/request.h"

namespace noxa {
namespace {

using File = std::shared_ptr<DownloadedFile>;

constexpr float kRetrySeconds = 0.5f;
/// How long checking sound files may hold up a frame.
constexpr double kSliceSeconds = 0.02;

// Reads the whole file on the calling thread, which is why OnFixApplication gives up the frame
// between files.
bool IsSound(const DownloadedFile& file) {
    return FileExists(file.AppliedPath()) && GP_Util::CRC32(file.AppliedPath()) == file.Item()->C;
}

/// Installs the file from the first mirror that has it right. Ends with the last mirror's error otherwise.
Task<GP_ErrorData> Fetch(File file, std::vector<std::string> mirrors) {
    GP_ErrorData result;
    // An empty list skips the loop, so the error has to be set here for the caller to see a
    // failure.
    if (mirrors.empty()) result.SetCommonError("There is no mirror to fetch " + file->ServerPath() + " from");
    for (const std::string& mirror : mirrors) {
        const std::string address = GP_Util::CombinePath(mirror, file->ServerPath());
        const auto request = GP_Request::Create(file->CachePath(), "", address);
        co_await request->RequestFile(/*ignoreCache=*/true, /*autoCacheFile=*/true);
        // True means success here, as it does for GP_ErrorData itself in FetchUntilSuccess. A
        // failed request moves on to the next mirror.
        if (!result.SetError(*request)) continue;

        // Checking and installing read and move whole files, so they run off the main thread. The
        // lambda holds its own pointer to the file for that time.
        const Task<bool> check = RunOnPool([file] {
            const bool sound = file->Verify();
            if (sound) file->Install();
            return sound;
        });
        const bool installed = co_await check;
        if (installed) break;
        result.SetCommonError(address + " does not have the listed length and CRC");
    }
    co_return result;
}

/// Answers false if the player gives up.
Task<bool> FetchUntilSuccess(File file, std::shared_ptr<GP_VersionHandle> server) {
    while (true) {
        const GP_ErrorData result = co_await Fetch(file, server->ResPatchCDNs());
        if (result) co_return true;
        const bool retry = co_await GP_LauncherUI::DisplayError(result, GP_CODE::Prompt_FixApplicationFailed, GP_CODE::Unknow, true);
        if (!retry) co_return false;
        co_await RealSeconds(kRetrySeconds);
    }
}

}  // namespace

Task<> GP_Launcher::StartFixApplication() {
    // Simulation is tested first, so it leaves the flag alone. The exchange turns away a second
    // call while the first still waits for the player's answer.
    if (m_SimulateMode || std::exchange(fixingApplication, true)) co_return;
    const bool agreed = co_await GP_LauncherUI::DisplayError(GP_CODE::Prompt_FixApplication);
    if (agreed) co_await RunAsync("OnFixApplication", &GP_Launcher::OnFixApplication, REPORT_POINT::BeginFixApplication, true);
    fixingApplication = false;
}

Task<> GP_Launcher::OnFixApplication() {
    std::vector<File> files;
    for (const auto& entry : m_CacheFileList->Content) files.push_back(std::make_shared<DownloadedFile>(entry.second));
    // Three files give a start of 1 and an end of 4, which leaves one increase for each file,
    // skipped ones included.
    GP_LauncherUI::ProgressData().Reset(GP_CODE::Outer_FixApplication, 1, static_cast<float>(files.size() + 1));

    Stopwatch slice;
    bool leftToTheDownload = false;
    for (const File& file : files) {
        if (slice.Seconds() > kSliceSeconds) {
            co_await NextFrame();
            slice.Restart();
        }
        GP_LauncherUI::ProgressData().IncreaseValue();
        GP_FileListItem& item = *file->Item();
        if (!item.ForRuntime()) continue;
        if (IsSound(*file)) {
            // The list may have called a sound file missing. The save after the loop records this.
            item.SetExisted(true);
            continue;
        }

        // A partial build leaves to the background download what that can fetch.
        const bool fetchNow = !IsMicroClient || item.P == GP_Define::MaxPriority;
        if (fetchNow) {
            const bool fetched = co_await FetchUntilSuccess(file, m_ServerVersion);
            if (!fetched) co_return Platform().QuitApplication();
        }
        item.SetExisted(fetchNow);
        leftToTheDownload = leftToTheDownload || !fetchNow;
        // Saved after each bad file, so that a repair cut short keeps what it has done.
        m_CacheFileList->UpdateStateAndSave();
    }
    m_CacheFileList->UpdateStateAndSave();
    // Its plan was made while these files were present, and would leave them missing until the next start.
    if (leftToTheDownload) GP_BackDownload::ForgetPlan();
    // WasUpdateInterrupted in the launch sequence takes this folder's presence for an unfinished
    // update, so it must not outlive the repair.
    co_await GP_Util::DeleteDirectoryAsync(GP_Util::PersistentCachePath());
}

}  // namespace noxa
