#pragma once

#include <memory>
#include <string>

#include "engine/core/task.h"
#include "engine/reflect/event.h"
#include "framework/seams/launch_state.h"
#include "launcher/prefs.h"
#include "launcher/report_point.h"
#include "resources/base/loader_settings.h"
#include "resources/data/file_list.h"
#include "resources/data/localization.h"
#include "resources/data/version_handle.h"
#include "resources/scheduling/singletons.h"

namespace noxa {

class GP_Asset;
class GP_PackageDownloadRequest;
class GP_Platform;

/// The first code that runs. It brings the client from a cold start to the first game scene, and then stays for the
/// life of the process to step the loader and flush the patcher log. docs/launcher.md tells the whole sequence.
///
/// What lower layers read of it lives there, in `LoaderSettings` and `LaunchState`. Main thread only.
class GP_Launcher final : public MonoSingletion<GP_Launcher> {
public:
    using Version = std::shared_ptr<GP_VersionHandle>;
    using Step = Task<> (GP_Launcher::*)();

    static constexpr const char* kClassName = "GP_Launcher";

    static void Describe(TypeBuilder<GP_Launcher>& type);

    static GP_Launcher& GetInstance() { return Instance(); }
    static GP_Platform& Platform();

    /// The record in use: the data folder's copy, else the package's. That copy is made once and hides later packages.
    const Version& ClientVersion() const { return m_ClientVersion; }
    /// The package's own record.
    const Version& LocalVersion() const { return m_LocalVersion; }
    /// Empty until it has been fetched.
    const Version& ServerVersion() const { return m_ServerVersion; }
    const Version& OldVersionData() const { return m_ClientVersion; }
    const Version& NewVersionData() const { return m_ServerVersion; }
    const std::shared_ptr<GP_Localization>& Localization() const { return m_Localization; }
    /// The installed files. It stays one object, whatever becomes of its content.
    const std::shared_ptr<GP_FileListHandle>& CacheFileList() const { return m_CacheFileList; }

    std::string ClientAppVersion() const { return GP_Prefs::AppVersion(); }
    std::string ClientResVersion() const { return GP_Prefs::ResVersion(); }
    std::string ServerAppVersion() const { return m_ServerVersion->AppVersion(); }
    /// For an alpha tester, the newer of the server's "ResVersion" and "AlphaVersion".
    std::string ServerResVersion() const;
    static void SetClientAppVersion(std::string_view version) { GP_Prefs::SetAppVersion(version); }
    static void SetClientResVersion(std::string_view version) { GP_Prefs::SetResVersion(version); }

    static std::string LangsCode() { return LoaderSettings::LangsCode(); }
    static void SetLangsCode(const std::string& code) { LoaderSettings::SetLangsCode(code); }
    static bool SimulateMode() { return LoaderSettings::Get().SimulateMode; }
    static bool IsInGame() { return LaunchState::Get().IsInGame; }
    static bool IsSubmitMode() { return LaunchState::Get().IsSubmitMode; }

    /// Whether the package has yet to be released into the data folder.
    bool NeedCleanApplication() const;
    /// Whether the package is newer than the installation, and asks to replace it.
    bool isAppVersionChanged() const;
    bool needUpdateBaseResource() const { return !GP_Prefs::IsDone(GP_Prefs::kBaseResDone); }
    bool needDownloadResource() const { return !GP_Prefs::IsDone(GP_Prefs::kAllResDone); }

    /// After the hand-over, only `AllResComplete` and `BeginUpdateLua` are still raised.
    void ReportPoint(REPORT_POINT type, float value = 0);

    // For scripts. The first two return at once, and do nothing while the same work is under way.
    static void CheckVersion() { Instance().StartCheckVersion(); }
    static void FixApplication() { Instance().StartFixApplication(); }
    static Vector4 GetDownloadProgress();
    static std::shared_ptr<GP_PackageDownloadRequest> GetPackageDownloadRequest(std::string_view packageName);
    static void PlayVideo(bool state);
    static void MuteVideo(bool state);
    static void ShowDebugInfo(bool state);
    static void HideProgressUI();

    /// Runs a step between its report point and the next; both are raised even if it need not run. A step that fails
    /// is shown to the player and asks to quit, and the task ends normally all the same.
    Task<> RunAsync(std::string name, Step task, REPORT_POINT point, bool needRun);

    // The steps, in the order of the launch. Those that load something ask and try again until they succeed.
    Task<> LoadLocalVersion() { return LoadLocalVersion(false); }
    Task<> LoadLocalVersion(bool ignoreCache);
    Task<> LoadLocalization(bool ignoreCache);
    Task<> InitResourceManager();
    Task<> CreateLauncherUI();
    Task<> LoadFileList();
    Task<> CleanApplication();
    Task<> LoadServerVersion();
    Task<> PreloadLaunchVideo();
    Task<> UpdateApplication();
    Task<> StartMicroClient();
    Task<> StartApplication();

    Task<> InitBackdownloadTask();
    /// Checks every runtime file of the list in the data folder, and fetches those that are missing or damaged.
    Task<> OnFixApplication();

    bool showVideoInLauncherView() const { return false; }
    std::string GetPreloadLaunchVideoUrl() const;

    // The scene's settings. Those of the loader are handed to it on creation.
    bool m_SimulateMode = true;  ///< Only counts inside the editor.
    std::string SimulateLangsCodes = "chs";
    int bundleUnloadDelayFrame = 3000;
    bool RecordBundles = false;
    bool AssetBundleAsyncMode = true;
    bool ColletAssetInfoBeforePlay = false;
    int MaxABLoadingNum = 300;
    float DefaultTimeSlice = 0.01f;
    bool AutoCaculateTimeSlice = true;
    std::string LauncherUIAssetKey = "LauncherPanel@launcher";
    std::string FirstSceneName = "login";
    Event<REPORT_POINT, float> ReportPointEvent;

    /// 0 unless the client record's channel is a number.
    static inline int ChannelId = 0;
    /// The build ships only part of its content.
    static inline bool IsMicroClient = false;
    /// The package was released in this run.
    static inline bool FirstInstallation = false;
    static inline bool NeedResetResourceManager = false;

private:
    void OnCreate() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    void PublishSettings() const;
    Task<> Launch();
    /// On a start after the first, the first scene's bundles open and its content decodes while the server's version
    /// is fetched, so that the hand-over finds them ready. The scene is held until the hand-over has asked for it.
    Task<> ReadFirstSceneAhead();
    Task<> LoadUntilSuccess(std::shared_ptr<GP_BaseFile> file, std::string localPath, std::string cachePath);
    void ChooseLanguage() const;
    Task<> UpdateResources();

    Task<> CleanApplicationForFirstInstall(std::shared_ptr<GP_FileListHandle> localFileList);
    Task<> CleanApplicationForAppVersionChanged(std::shared_ptr<GP_FileListHandle> localFileList);
    void AdoptFileList(const GP_FileListHandle& localFileList);

    Task<> AwaitStorageSpace();
    Task<> AwaitBaseResources();
    void AllResDownloadedCallback();

    Task<> StartCheckVersion();
    Task<> StartFixApplication();

    static inline bool checkingVersion = false;
    static inline bool fixingApplication = false;

    const std::shared_ptr<GP_Localization> m_Localization = std::make_shared<GP_Localization>();
    const Version m_ClientVersion = std::make_shared<GP_VersionHandle>();
    const Version m_ServerVersion = std::make_shared<GP_VersionHandle>();
    const Version m_LocalVersion = std::make_shared<GP_VersionHandle>();
    const std::shared_ptr<GP_FileListHandle> m_CacheFileList = std::make_shared<GP_FileListHandle>();
    std::shared_ptr<GP_Asset> m_FirstSceneAhead;
    Task<> m_ReadingAhead;
};

}  // namespace noxa
