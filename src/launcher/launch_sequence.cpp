/*
 * Takes the program from its start to the first scene through a fixed chain of steps, most of
 * which depend on what earlier ones loaded. Launch passes each step to RunAsync, which reports its
 * progress points and turns an exception into an error screen and a quit. The local version
 * decides whether files must be released from the package, and the server's version decides
 * whether an update follows. The screen, the resource manager and the version handles are shared
 * by the steps, so the order matters. StartCheckVersion runs the server check and the update step
 * again later, outside the chain.
 */
#include "engine/assets/asset.h"
#include "engine/assets/bundle.h"
#include "engine/assets/bundle_content.h"
#include "engine/assets/bundle_cache.h"
#include "engine/core/log.h"
#include "engine/core/text.h"
#include "engine/core/waits.h"
#include "engine/gui/text/typeface.h"
#include "engine/os/files.h"
#include "engine/os/settings.h"
#include "engine/os/shell.h"
#include "engine/scene/application.h"
#include "engine/video/video_player.h"
#include "framework/assets/level_load_manager.h"
#include "launcher/launcher.h"
#include "launcher/platform/platform.h"
#include "launcher/screen/launcher_ui.h"
#include "resources/base/patcher_log.h"
#include "resources/base/patcher_util.h"
#include "resources/loader/assets.h"
#include "resources/loader/bundles.h"
#include "resources/loader/instance.h"
#include "resources/loader/resource_manager.h"
#include "ui/sprites/as_sprite_manager.h"

namespace noxa {
namespace {

constexpr int kLaunchFrameRate = 30;

// A positive order means that the offered version is the later one. Alpha testers take any
// difference, so for them an offer of 1.1 over an installed 1.2 counts as newer too, which lets
// them be moved back.
bool IsNewer(const std::string& installed, const std::string& offered) {
    const int order = GP_Util::CompareVersion(installed, offered);
    return GP_Prefs::AlphaTest() ? order != 0 : order > 0;
}

/// The download cache only goes when an update is complete.
bool WasUpdateInterrupted() {
    return FolderExists(GP_Util::PersistentCachePath());
}

Task<> ReportLaunchFailure(std::exception_ptr error, GP_LauncherUI::Arguments arguments) {
    GP_Debug::LogException(error);
    co_await GP_LauncherUI::DisplayError(GP_CODE::Prompt_EnterGameFailed, true, arguments);
}

}  // namespace

void GP_Launcher::Start() {
    // The lambda holds a reference of its own, because Launch may be called again long after Start
    // has returned. What fails inside a step is dealt with in RunAsync, so a repeat comes from
    // errors outside the steps, such as in GP_Debug::Initialize.
    const Ref<GP_Launcher> self = this;
    GP_Util::TryUntilSuccess([self] { return self->Launch(); },
                             [](std::exception_ptr error) { return ReportLaunchFailure(error, std::nullopt); });
}

Task<> GP_Launcher::Launch() {
    using enum REPORT_POINT;
    using Self = GP_Launcher;
    co_await GP_Debug::Initialize();
    // No recorded app version means that nothing has been installed before.
    if (ClientAppVersion().empty()) ReportPoint(REPORT_POINT::FirstInstallation);
    Application::SetTargetFrameRate(kLaunchFrameRate);
    Shell::Get().SetSleepTimeout(Shell::kNeverSleep);

    // In simulation the steps that need package files or a server are skipped. The local version,
    // the resource manager and the start of the game still run, and CreateLauncherUI only removes
    // an old screen.
    const bool onDevice = !m_SimulateMode;
    co_await RunAsync("LoadLocalVersion", &Self::LoadLocalVersion, BeginLoadClientVersion, true);
    co_await RunAsync("InitResourceManager", &Self::InitResourceManager, Unknow, true);
    co_await RunAsync("CreateLauncherUI", &Self::CreateLauncherUI, Unknow, true);
    co_await RunAsync("LoadFileList", &Self::LoadFileList, Unknow, onDevice);
    // Taken once, before the release runs, because the answer is needed again after it to decide
    // on reading ahead.
    const bool released = NeedCleanApplication();
    co_await RunAsync("CleanApplication", &Self::CleanApplication, BeginReleaseFiles, released);
    // An update would make the read useless: one is likelier after a release.
    if (onDevice && !released) m_ReadingAhead = ReadFirstSceneAhead();
    co_await RunAsync("LoadServerVersion", &Self::LoadServerVersion, BeginLoadServerVersion, onDevice);
    co_await RunAsync("PreloadLaunchVideo", &Self::PreloadLaunchVideo, Unknow, showVideoInLauncherView());
    // The submit mode is known only once LoadServerVersion has run. Arguments are evaluated at
    // each call, so this one sees the fresh value, and the same holds for IsMicroClient below,
    // which LoadLocalVersion sets.
    co_await RunAsync("UpdateApplication", &Self::UpdateApplication, Unknow, onDevice && !IsSubmitMode());
    const bool lacksContent = onDevice && IsMicroClient && needDownloadResource();
    co_await RunAsync("StartMicroClient", &Self::StartMicroClient, BeginUpdateMicroB, lacksContent);
    co_await RunAsync("StartApplication", &Self::StartApplication, BeginStartGame, !IsInGame());
}

// Warms up the first scene while the server is being asked. It is only a gain in time: without a
// level manager, or with a scene that is in no bundle, it ends quietly and StartApplication loads
// the scene as usual.
Task<> GP_Launcher::ReadFirstSceneAhead() {
    const Ref<LevelLoadManager> levels = LevelLoadManager::Instance();
    if (!levels) co_return;
    const std::string bundleName = levels->LevelNameToAssetBundleName(FirstSceneName);
    if (!levels->IsLevelInAssetBundles(bundleName, FirstSceneName)) co_return;
    // At once: the loader's step of the next frame would fetch it only after the server has answered. Its files are
    // a few small ones.
    const auto scene = GP_Assets::Doload(bundleName, FirstSceneName, &TypeOf<Object>(), /*asyncRequest=*/false);
    // Stored before the wait, so that StartApplication can find and unload it even if the load has
    // not ended.
    m_FirstSceneAhead = scene;
    co_await scene;
    // A reset of the loader meanwhile, after an update, closes the bundle; the content read is then let go.
    const Ref<Bundle>& bundle = scene->Request() ? scene->Request()->AssetBundle : Ref<Bundle>();
    // Mixing a stored Ref with a temporary makes the conditional above yield a copy, whose life
    // the reference extends. `bundle` is thus a Ref of its own and stays valid if the request
    // drops its one.
    if (!bundle || scene->IsError()) co_return;
    // The shared pointer keeps the content alive for as long as the read needs it.
    co_await BundleContent::Prepare(bundle->Content().shared_from_this(), FirstSceneName);
}

// Runs one step if `needRun` is set, but reports its points either way, so listeners see the same
// sequence whether or not a step had work to do. Unknow stands for a step without points.
Task<> GP_Launcher::RunAsync(std::string name, Step task, REPORT_POINT point, bool needRun) {
    const int begin = static_cast<int>(point);
    ReportPoint(point);
    std::exception_ptr failure;
    try {
        if (needRun) {
            const Stopwatch watch;
            GP_Debug::Log("{0} >>", name);
            const Task<> work = (this->*task)();
            co_await work;
            GP_Debug::Log("[GP_Launcher] RunAsync: {0} <<, duration: {1}ms", name, watch.Milliseconds());
        }
    } catch (const std::exception&) {
        // A coroutine cannot await inside a handler, so the exception is kept and shown after the
        // block.
        failure = std::current_exception();
    }

    if (failure) {
        // The point for texts that count the steps, and the name, which a player can pass on.
        const std::vector arguments{ToText(begin), name};
        co_await ReportLaunchFailure(failure, arguments);
        Platform().QuitApplication();
    } else if (point != REPORT_POINT::Unknow) {
        // Relies on each end point directly following its begin point in REPORT_POINT. A value put
        // between the two would be reported instead.
        ReportPoint(static_cast<REPORT_POINT>(begin + 1));
    }
}

// With `ignoreCache` the cache path is left empty, which no file matches, so the version comes
// from the package alone.
Task<> GP_Launcher::LoadLocalVersion(bool ignoreCache) {
    const std::string localPath = GP_Define::L().VersionFilePath;
    const std::string cachePath = GP_Define::C().VersionFilePath;
    GP_Debug::Log("[GP_Launcher] LoadLocalVersion, path ---> local: {0}, cache: {1}", FileExists(localPath),
                  FileExists(cachePath));
    const std::string usedCachePath = ignoreCache ? "" : cachePath;
    co_await LoadUntilSuccess(m_ClientVersion, localPath, usedCachePath);
    // This handle gets only the package's path, while m_ClientVersion may come from the data
    // folder. isAppVersionChanged needs the package's own version to notice that a new package was
    // installed over old data.
    co_await m_LocalVersion->LoadAsync(localPath, "", "");

    IsMicroClient = m_ClientVersion->IsMicro();
    // Both versions must be loaded by now: the change test reads one and the choice of language
    // the other. After a change the cached texts are passed over for the package's.
    co_await LoadLocalization(isAppVersionChanged());
    // Text that is not a number leaves the former ChannelId in place.
    ChannelId = text::ParseInt(m_ClientVersion->ChannelId()).value_or(ChannelId);
    Log::Info(
        "[GP_Launcher] LoadLocalVersion, ChannelId: {0}, isMicro: {1}, LocalAppVer: {2}, LocalResVer: {3}, "
        "ClientAppVer: {4}, ClientResVer: {5}, PrefsAppVer: {6} PerfsResVer: {7}",
        m_ClientVersion->ChannelId(), IsMicroClient, m_LocalVersion->AppVersion(), m_LocalVersion->ResVersion(),
        m_ClientVersion->AppVersion(), m_ClientVersion->ResVersion(), ClientAppVersion(), ClientResVersion());
}

Task<> GP_Launcher::LoadLocalization(bool ignoreCache) {
    // The language has to be settled first, since the variant and the typeface below follow from
    // it. The code "en" gives the variant ".en".
    ChooseLanguage();
    const std::string cachePath = ignoreCache ? "" : GP_Define::C().LauncherI18NPath;
    co_await LoadUntilSuccess(m_Localization, GP_Define::L().LauncherI18NPath, cachePath);

    LoaderSettings& loader = LoaderSettings::Get();
    loader.CurrentVariant = "." + LangsCode();
    Typeface::SetLanguage(LangsCode());  // A font collection holds a face for each way of writing Chinese.
    GP_Debug::Log("Variant: {0} {1}", loader.CurrentVariant, loader.DefaultVariant);
}

void GP_Launcher::ChooseLanguage() const {
    if (Environment::Get().isEditor) return SetLangsCode(SimulateLangsCodes);
    const auto offered = m_ClientVersion->LangsCodes();
    // A language chosen earlier is kept only while this version still offers it.
    if (LangsCode().empty() || std::ranges::count(offered, LangsCode()) == 0) {
        SetLangsCode(GP_Util::GetDefaultLangsCode(offered, m_ClientVersion->DefaultLangs()));
    }
}

// Returns only once the file is loaded. A failure with a cached copy present deletes that copy and
// tries again at once, so the next round reads the package's file. A failure without one shows the
// error, then tries again.
Task<> GP_Launcher::LoadUntilSuccess(std::shared_ptr<GP_BaseFile> file, std::string localPath, std::string cachePath) {
    while (true) {
        // Asked before the load, to know afterwards which of the two files to blame.
        const bool fromCache = FileExists(cachePath);
        const GP_ErrorData result = co_await file->LoadAsync(localPath, cachePath, "");
        if (result) co_return;
        const std::string name = std::filesystem::path(localPath).filename().native();
        GP_Debug::LogError("Load failed! {0}", name);
        if (fromCache) {
            // A damaged copy would hide the package's file for ever.
            GP_Debug::LogError("The data folder's {0} cannot be read, so it is deleted and the package's is used",
                               name);
            GP_Util::DeleteFile(cachePath);
            continue;
        }
        co_await GP_LauncherUI::DisplayError(GP_CODE::Prompt_LoadClientVersionFailed);
    }
}

Task<> GP_Launcher::InitResourceManager() {
    co_await GP_ResourceManager::Init(NeedCleanApplication());
    BaseManager<AS_SpriteManager>::AutoCreate();
}

Task<> GP_Launcher::CreateLauncherUI() {
    if (GP_LauncherUI* old = GP_LauncherUI::Instance()) {
        // Destroyed at once and not at the end of the frame, so that its assets already count as
        // unused when they are unloaded below. The instance is cleared so that nobody reaches the
        // dead screen.
        old->Owner().DestroyImmediate();
        GP_LauncherUI::SetInstance(nullptr);
        Asset::UnloadUnused();
    }
    if (m_SimulateMode) co_return;  // No bundle is opened, so there is no template.

    const auto instance = GP_Instance::DoInstance(LauncherUIAssetKey, /*asyncRequest=*/true, 0, NeedCleanApplication());
    co_await instance;
    SceneObject* object = instance->GetSceneObject();
    auto* screen = object ? object->GetComponent<GP_LauncherUI>() : nullptr;
    if (!screen) {
        // The update may have replaced the manifest and not yet the screen's bundle. Only finishing it can mend that.
        if (WasUpdateInterrupted()) co_return;
        throw Error(Format("{0} is not a launcher screen", LauncherUIAssetKey));
    }
    // As a child of the launcher, which OnCreate keeps across scenes, the screen outlives the
    // change to the first scene.
    object->GetTransform().SetParent(&GetTransform(), /*keepWorldPlacement=*/false);
    object->SetActive(true);
    GP_LauncherUI::SetInstance(screen);
    screen->VideoPlayer = Owner().GetComponentInChildren<VideoPlayer>(Inactive::Include);
}

Task<> GP_Launcher::LoadFileList() {
    // A repeated launch keeps the list it has already read.
    if (!m_CacheFileList->Content.empty()) co_return;
    // The update then fetches whatever differs from the package's list.
    co_await LoadUntilSuccess(m_CacheFileList, GP_Define::L().FileListPath, GP_Define::C().FileListPath);
    // The data folder holds the hash list of the last update; before one, its list is a copy of the package's. Paths
    // on a mirror name their version, so another version's hashes cannot match.
    if (!m_CacheFileList->AttachHashesBeside(GP_Define::C().FileListPath)) {
        m_CacheFileList->AttachHashesBeside(GP_Define::L().FileListPath);
    }
}

Task<> GP_Launcher::LoadServerVersion() {
    // A deployed setting takes the place of the version file's mirrors, and "a;b" gives two of
    // them.
    const auto deployed = Settings::Find("DeployUrls");
    const auto mirrors = deployed ? GP_Util::StringSplit(*deployed, ';') : m_ClientVersion->DeployUrls();
    while (true) {
        const GP_ErrorData result = co_await m_ServerVersion->DownloadAsync(mirrors, GP_Define::VersionFileName, "");
        if (result) break;
        co_await GP_LauncherUI::DisplayError(GP_CODE::Prompt_LoadServerVersionFailed);
    }
    const std::string submitted = m_ServerVersion->SubmitVersion();
    // Without the test for empty, two versions that both lack a submit version would match and put
    // an ordinary build into submit mode.
    LaunchState::Get().IsSubmitMode = !submitted.empty() && submitted == m_ClientVersion->SubmitVersion();
    // Comes after the comparison, which needs the client's own submit version and not one taken
    // over from the server.
    m_ClientVersion->Override(*m_ServerVersion);
}

Task<> GP_Launcher::PreloadLaunchVideo() {
    const Ref<VideoPlayer> player = Owner().GetComponentInChildren<VideoPlayer>(Inactive::Include);
    player->SetUrl(text::Replace(GetPreloadLaunchVideoUrl(), "\\", "/"));
    // A missing file disables the player, and the launch goes on without a video.
    player->SetEnabled(FileExists(player->Url()));
    if (!player->Enabled()) co_return;

    // The still background goes only when playback has really begun, so no empty picture shows in
    // between. The screen is looked up at that moment, as it may have been replaced since.
    player->started.Connect(this, [](auto) {
        const GP_LauncherUI* screen = GP_LauncherUI::Instance();
        if (screen && screen->LaunchProgress.Background) screen->LaunchProgress.Background->SetEnabled(false);
    });
    player->Prepare();
    while (player->IsPreparing()) co_await NextFrame();
    if (!player->IsPrepared() || !player->Enabled()) co_return;
    player->Owner().SetActive(true);
    // Playing does not begin at once, so the step waits below until it does, or until the player
    // is switched off or loses its prepared video.
    player->Play();
    while (player->IsActiveAndEnabled() && player->IsPrepared() && !player->IsPlaying()) co_await NextFrame();
}

std::string GP_Launcher::GetPreloadLaunchVideoUrl() const {
    return GP_Util::GetGameCacheOrLocalPath("luanchercg_0.mp4");
}

Task<> GP_Launcher::UpdateApplication() {
    const bool updateApp = IsNewer(ClientAppVersion(), ServerAppVersion());
    const bool updateRes = IsNewer(ClientResVersion(), ServerResVersion());
    // A running game cannot have its files replaced, so it only asks for a restart, and the next
    // launch does the update. StartCheckVersion leads here.
    if (IsInGame()) {
        if (!updateApp && !updateRes) co_return;
        co_await GP_LauncherUI::DisplayError(GP_CODE::Prompt_RestartToUpdate);
        Platform().RestartApplication();
        co_return;
    }

    ReportPoint(REPORT_POINT::BeginUpdateApp);
    if (updateApp) {
        GP_Debug::Log("Updating App... {0} -> {1}\tchannel = {2}\tMarket = {3}", ClientAppVersion(), ServerAppVersion(),
                      m_ClientVersion->ChannelId(), m_ClientVersion->MarketUrl());
        co_await Platform().UpdateAppAsync();
    }
    ReportPoint(REPORT_POINT::EndUpdateApp);
    ReportPoint(REPORT_POINT::BeginUpdateRes);
    // An app update takes precedence, and the resources are then left alone in this pass. The
    // points around both are reported even when nothing is updated.
    if (updateRes && !updateApp) co_await UpdateResources();
    ReportPoint(REPORT_POINT::EndUpdateRes);
}

Task<> GP_Launcher::UpdateResources() {
    GP_Debug::Log("Updating Res... {0} -> {1}", ClientResVersion(), ServerResVersion());
    co_await GP_LauncherUI::PromptForUpdate(ChannelId, /*updateRes=*/true, /*updateBaseRes=*/true);
    co_await Platform().UpdateResAsync();
    // Cleared before the manager starts again, so that bundles cached from the replaced files are
    // not used with the new ones.
    BundleCache::Clear();
    co_await InitResourceManager();
    // The screen is missing if CreateLauncherUI gave up on an interrupted update. With the files
    // complete it can be made now.
    if (!GP_LauncherUI::Instance()) co_await CreateLauncherUI();
}

Task<> GP_Launcher::StartApplication() {
    co_await GP_LauncherUI::WaitForPrepareVideo();
    // From here on ReportPoint lets only two kinds of point through, and UpdateApplication asks
    // for a restart instead of updating.
    LaunchState::Get().IsInGame = true;
    GP_Debug::Log("LoadScene: " + FirstSceneName);
    const Ref<LevelLoadManager> levels = LevelLoadManager::Instance();
    // The load has to be under way before the copy read ahead is unloaded, or the scene could be
    // dropped and read twice.
    levels->LoadLevelAsync(FirstSceneName, /*additive=*/false, /*autoActive=*/false);
    // The scene's load holds it now.
    if (const auto ahead = std::exchange(m_FirstSceneAhead, nullptr)) GP_Assets::Unload(ahead);
}

Task<> GP_Launcher::StartCheckVersion() {
    // The flag keeps a second check from running beside the first. It is cleared even after a
    // failed step, since RunAsync does not pass the step's exception on.
    if (m_SimulateMode || std::exchange(checkingVersion, true)) co_return;
    co_await RunAsync("LoadServerVersion", &GP_Launcher::LoadServerVersion, REPORT_POINT::BeginLoadServerVersion, true);
    co_await RunAsync("UpdateApplication", &GP_Launcher::UpdateApplication, REPORT_POINT::Unknow, !IsSubmitMode());
    checkingVersion = false;
}

}  // namespace noxa
