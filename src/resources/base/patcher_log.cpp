/*
 * Routes the patcher's messages into one shared log and looks after the log folder. Texts and
 * codes meet in `PrintLog`, which drops the message when no log is open. `Initialize` comes first:
 * it opens the log, names the record file and starts following scene loads. After that `Update`
 * has to run for queued lines to reach the disk, and `StartUploadLogFiles` sends off the files no
 * longer in use.
 */
#include "resources/base/patcher_log.h"

#include <cmath>

#include "engine/core/log.h"
#include "engine/core/text.h"
#include "engine/core/waits.h"
#include "engine/os/device.h"
#include "engine/os/files.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/scene.h"
#include "resources/base/loader_settings.h"
#include "resources/base/log_file.h"
#include "resources/base/patcher_util.h"
#include "resources/data/localization.h"

namespace noxa {
namespace {

struct DebugState {
    void SetLog(std::shared_ptr<GP_LogFile> newLog) {
        const std::lock_guard lock(mutex);
        log = std::move(newLog);
    }

    std::mutex mutex;  // Guards `log`.
    std::shared_ptr<GP_LogFile> log;
    std::string recordsPath;
    std::string sceneName;
};

void DeleteSubFolders(const std::string& folder) {
    std::error_code ignored;
    // With the error code, a folder that cannot be opened yields no entries instead of an
    // exception.
    for (const auto& entry : std::filesystem::directory_iterator(folder, ignored)) {
        if (entry.is_directory(ignored)) std::filesystem::remove_all(entry.path(), ignored);
    }
}

bool Upload(const std::string& file, const std::string& uri) {
    Bytes content;
    return RunLogged([&] { content = ReadFile(file); }) && GP_Util::FTP_UploadFile(uri, content);
}

}  // namespace

Task<> GP_Debug::Initialize() {
    DebugState& state = Service<DebugState>();
    DeleteSubFolders(GP_LogFile::OutPutFolder());
    state.SetLog(GP_LogFile::Create("Launcher", 33));

    const std::string now = FormatDate(std::chrono::system_clock::now(), "yyyyMMddHHmmss");
    state.recordsPath = GP_LogFile::OutPutFolder() + "ABRecord_" + now + ".log";
    // Has to follow `SetLog`, since `PrintLog` needs the log in place.
    Log("AbRecordsPath = {0}", state.recordsPath);

    // The launch sequence may run more than once.
    Scenes::SceneLoaded().DisconnectIdentity(&state);
    // The state's address is the identity by which the call above removes the earlier listener, so
    // a second run still leaves one.
    Scenes::SceneLoaded().Connect([](Scene& scene, LoadSceneMode) { Service<DebugState>().sceneName = scene.Name(); },
                                  &state);
    co_return;
}

void GP_Debug::Uninitialize() {
    // Closed before it is detached: a thread that still holds the log finds it closed, and its
    // lines are dropped.
    GP_LogFile::Close(LauncherLog());
    Service<DebugState>().SetLog(nullptr);
}

void GP_Debug::Update() { GP_LogFile::OnUpdate(); }

std::shared_ptr<GP_LogFile> GP_Debug::LauncherLog() {
    DebugState* state = FindService<DebugState>();
    if (!state) return nullptr;
    const std::lock_guard lock(state->mutex);
    // The caller gets its own share, which stays valid if `Uninitialize` detaches the log right
    // after.
    return state->log;
}

void GP_Debug::SetLogLevel(std::string_view level) {
    const auto number = text::ParseInt(level);
    if (const auto log = LauncherLog(); log && number) log->SetLogLevel(*number);
}

void GP_Debug::LogException(std::string_view pattern, const std::exception& error) {
    LogError(pattern, GP_Util::GetMessage(error));
}

void GP_Debug::LogException(std::string_view pattern, const std::exception_ptr& error) {
    LogError(pattern, GP_Util::GetMessage(error));
}

void GP_Debug::RecordAssetBundles(std::string_view bundleName, std::string_view assetName) {
    if (!LoaderSettings::Get().RecordBundles || AbRecordsPath().empty()) return;
    // One row of tab-separated fields. The time is rounded, so 12.6 is written as 13.
    AppendToFile(AbRecordsPath(),
                 Format("{0}\t{1}\t{2}\t{3}\n", std::lrint(Time::RealTime()), bundleName, assetName, SceneName()));
}

const std::string& GP_Debug::AbRecordsPath() { return Service<DebugState>().recordsPath; }
const std::string& GP_Debug::SceneName() { return Service<DebugState>().sceneName; }

Routine GP_Debug::StartUploadLogFiles(std::string uploadUri) {
    const std::string device = Device::UniqueIdentifier();
    if (!GP_Util::FTP_EnsureDirectoryExisted(uploadUri, device)) co_return;

    const std::string recordsName = std::filesystem::path(AbRecordsPath()).filename();
    const auto files = FindFiles(GP_LogFile::OutPutFolder(), "*", SearchDepth::TopFolder);
    for (const std::string& file : files) {
        const std::string name = std::filesystem::path(file).filename();
        // The record file is appended to by path and not through a `GP_LogFile`, so `IsInUse` does
        // not know it and it needs its own test.
        if (name == recordsName || GP_LogFile::IsInUse(name)) continue;
        const bool uploaded = Upload(file, uploadUri + "/" + device + "/" + name);
        co_await NextFrame();
        // A log of this name may have been opened during the frame just awaited, so the test is
        // repeated before the file is deleted.
        if (uploaded && !GP_LogFile::IsInUse(name)) GP_Util::DeleteFileOrDirectory(file, true);
        co_await NextFrame();
    }
}

void GP_Debug::PrintLog(Severity severity, std::string_view text, std::span<const FormatArg> args) {
    const auto log = LauncherLog();
    if (!log) return;
    const std::string line = args.empty() ? std::string(text) : FormatWith(text, args);
    switch (severity) {
        case Severity::Info: return log->L(line);
        case Severity::Warning: return log->W(line);
        case Severity::Error: return log->E(line);
    }
}

void GP_Debug::PrintCode(Severity severity, GP_CODE code, std::span<const FormatArg> args) {
    // The arguments are already filled in; passing none on keeps braces in the result from being
    // read as a pattern.
    PrintLog(severity, GP_Localization::Fill(GP_Localization::I18N(code), args), {});
}

}  // namespace noxa
