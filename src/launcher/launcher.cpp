/*
 * Sets up the launcher component and links it to the loader, the scripts and the screen. Describe
 * lists what is stored with the component and what scripts may use, and OnCreate resets the state
 * of the run and publishes the settings to LoaderSettings. The version handles and the file list
 * are shared objects: they are handed out empty here and filled in place by the launch steps. The
 * version tests decide in those steps whether files are released and what is updated. Much of the
 * rest passes script calls on to the background download and the screen.
 */
#include "launcher/launcher.h"

#include "engine/gui/text/typeface.h"

#include "launcher/platform/platform.h"
#include "launcher/screen/launcher_ui.h"
#include "resources/base/patcher_log.h"
#include "resources/base/patcher_util.h"
#include "resources/download/back_download.h"
#include "resources/download/download_package.h"
#include "resources/loader/resource_manager.h"
#include "resources/scheduling/main_thread_queue.h"

namespace noxa {
namespace {

// Exposes one member of LoaderSettings as a static property. The member is a template argument, so
// the getter and the setter capture nothing and look the settings up at each call. T drops
// references and const, so the getter returns a copy.
template <auto Setting, class T = std::remove_cvref_t<decltype(LoaderSettings::Get().*Setting)>>
void DescribeLoaderSetting(TypeBuilder<GP_Launcher>& type, std::string_view name) {
    type.StaticProperty(
        name, []() -> T { return LoaderSettings::Get().*Setting; },
        [](T value) { LoaderSettings::Get().*Setting = std::move(value); }, Scripted);
}

}  // namespace

void GP_Launcher::Describe(TypeBuilder<GP_Launcher>& type) {
    using Self = GP_Launcher;
    // Stored data and scripts find the members by these strings, so odd spellings have to stay as
    // they are. Setting bundleUnloadDelayFrame writes the field and LoaderSettings together, so it
    // takes effect at once. The other stored loader settings get there only through
    // PublishSettings.
    type.Field("m_SimulateMode", &Self::m_SimulateMode, Stored)
        .Field("SimulateLangsCodes", &Self::SimulateLangsCodes, Stored)
        .Property(
            "bundleUnloadDelayFrame", [](const Self& self) { return self.bundleUnloadDelayFrame; },
            [](Self& self, int frames) { LoaderSettings::Get().bundleUnloadDelayFrame = self.bundleUnloadDelayFrame = frames; },
            Stored | Scripted)
        .Field("RecordBundles", &Self::RecordBundles, Stored)
        .Field("AssetBundleAsyncMode", &Self::AssetBundleAsyncMode, Stored)
        .Field("ColletAssetInfoBeforePlay", &Self::ColletAssetInfoBeforePlay, Stored)
        .Field("MaxABLoadingNum", &Self::MaxABLoadingNum, Stored)
        .Field("DefaultTimeSlice", &Self::DefaultTimeSlice, Stored)
        .Field("AutoCaculateTimeSlice", &Self::AutoCaculateTimeSlice, Stored)
        .Field("LauncherUIAssetKey", &Self::LauncherUIAssetKey, Stored | Scripted)
        .Field("FirstSceneName", &Self::FirstSceneName, Stored | Scripted)
        .Field("ReportPointEvent", &Self::ReportPointEvent, Stored | Scripted);

    // These three have no field in the launcher. Scripts read and write the loader's own values,
    // so there is no copy to keep in step.
    DescribeLoaderSetting<&LoaderSettings::DefaultVariant>(type, "DefaultVariant");
    DescribeLoaderSetting<&LoaderSettings::CurrentVariant>(type, "CurrentVariant");
    DescribeLoaderSetting<&LoaderSettings::IsLoadingLevel>(type, "IsLoadingLevel");

    type.StaticProperty("Platform", [] { return Platform().shared_from_this(); }, Scripted)
        .Property("OldVersionData", &Self::OldVersionData, Scripted)
        .Property("NewVersionData", &Self::NewVersionData, Scripted)
        .Property("ClientResVersion", &Self::ClientResVersion, Scripted)
        .Property("ServerResVersion", &Self::ServerResVersion, Scripted)
        .Property("ClientAppVersion", &Self::ClientAppVersion, Scripted)
        .Property("ServerAppVersion", &Self::ServerAppVersion, Scripted)
        .StaticField("ChannelId", &ChannelId, Scripted | ReadOnly)
        .StaticField("IsMicroClient", &IsMicroClient, Scripted | ReadOnly)
        .StaticField("FirstInstallation", &FirstInstallation, Scripted | ReadOnly)
        .StaticProperty("IsInGame", &IsInGame, Scripted)
        .StaticProperty("IsSubmitMode", &IsSubmitMode, Scripted)
        .StaticProperty("SimulateMode", &SimulateMode, Scripted);

    type.Static("GetInstance", [] { return &GetInstance(); }, Scripted)
        .Method("InitBackdownloadTask", [](Self& self) { self.InitBackdownloadTask(); }, Scripted)
        .Method("needUpdateBaseResource", &Self::needUpdateBaseResource, Scripted)
        .Static("GetDownloadProgress", &GetDownloadProgress, Scripted)
        .Static("GetPackageDownloadRequest", &GetPackageDownloadRequest, Scripted)
        .Static("CheckVersion", &CheckVersion, Scripted)
        .Static("FixApplication", &FixApplication, Scripted)
        .Static("PlayVideo", &PlayVideo, Scripted)
        .Static("MuteVideo", &MuteVideo, Scripted)
        .Static("ShowDebugInfo", &ShowDebugInfo, Scripted)
        .Static("HideProgressUI", &HideProgressUI, Scripted)
        .Method("Update", &Self::Update, Scripted)
        .Method("OnDestroy", &Self::OnDestroy, Scripted);
}

GP_Platform& GP_Launcher::Platform() { return GP_Platform::Instance(); }

void GP_Launcher::OnCreate() {
    // The launcher lives for the whole run, and what it learns of the build belongs to this run alone.
    ChannelId = 0;
    // These are static and would otherwise carry over from an earlier launcher in the same
    // process.
    IsMicroClient = FirstInstallation = NeedResetResourceManager = false;
    checkingVersion = fixingApplication = false;
    // A build ignores a stored simulation flag. This has to come before PublishSettings, which
    // hands the flag to the loader.
    m_SimulateMode = m_SimulateMode && Environment::Get().isEditor;
    PublishSettings();
    // Shares the handle itself, so whoever reads it through LaunchState sees what
    // LoadServerVersion fills in later.
    LaunchState::Get().ServerVersion = m_ServerVersion;
    LaunchState::Get().beginUpdateLua.Connect(this, [this] { ReportPoint(REPORT_POINT::BeginUpdateLua); });
    GP_Define::Init();
    // The screen and the video player hang below this object, so they survive the change of scene
    // with it.
    Owner().KeepAcrossScenes();
    MainThreadQueue::Initialize();
}

void GP_Launcher::PublishSettings() const {
    LoaderSettings& loader = LoaderSettings::Get();
    loader.SimulateMode = m_SimulateMode;
    loader.bundleUnloadDelayFrame = bundleUnloadDelayFrame;
    loader.RecordBundles = RecordBundles;
    loader.AssetBundleAsyncMode = AssetBundleAsyncMode;
    loader.MaxABLoadingNum = MaxABLoadingNum;
    loader.DefaultTimeSlice = DefaultTimeSlice;
    loader.AutoCaculateTimeSlice = AutoCaculateTimeSlice;
    // A first value from the language saved so far, which is a bare "." if there is none.
    // LoadLocalization sets it again once the language is chosen.
    loader.CurrentVariant = "." + LangsCode();
    Typeface::SetLanguage(LangsCode());  // A font collection holds a face for each way of writing Chinese.
    loader.DefaultVariant = GP_Define::DefaultVariant;
    // The same object that LoadFileList fills and a repair changes, so the loader sees both
    // without being told. Replacing the pointer later would cut that link.
    loader.CacheFileList = m_CacheFileList;
}

void GP_Launcher::Update() {
    GP_ResourceManager::Update();
    GP_Debug::Update();
}

void GP_Launcher::OnDestroy() {
    Platform().Uninitialize();
    GP_BackDownload::Uninitialize();
    GP_Debug::Uninitialize();
}

// Testers get the alpha version only if it is later than the released one. With 1.2 released, an
// alpha of 1.3 is offered to them, while an alpha of 1.1 or none leaves 1.2. Everyone else gets
// 1.2 in each case.
std::string GP_Launcher::ServerResVersion() const {
    std::string released = m_ServerVersion->ResVersion();
    if (!GP_Prefs::AlphaTest()) return released;
    std::string alpha = m_ServerVersion->AlphaVersion();
    return !alpha.empty() && GP_Util::CompareVersion(released, alpha) > 0 ? alpha : released;
}

// True when the package's files have to be released. An unequal version covers the first
// installation as well, where the recorded one is empty. The second test catches a newer package
// that the cached version file hides: with 1.0 both cached and recorded, only m_LocalVersion shows
// the package's 1.1.
bool GP_Launcher::NeedCleanApplication() const {
    return !m_SimulateMode && (m_ClientVersion->AppVersion() != ClientAppVersion() || isAppVersionChanged());
}

// Needs a recorded version, a later one in the package, and the package's ExchangeBuild mark. An
// empty record answers false, since a first installation has no older data to replace.
bool GP_Launcher::isAppVersionChanged() const {
    const std::string installed = ClientAppVersion();
    return !installed.empty() && GP_Util::CompareVersion(installed, m_LocalVersion->AppVersion()) > 0 &&
           m_LocalVersion->ExchangeBuild();
}

// Once the game runs, the points of a later version check or repair are dropped, so listeners do
// not take them for another launch. The two named here belong to work that goes on after the
// launch and pass at any time.
void GP_Launcher::ReportPoint(REPORT_POINT type, float value) {
    const bool outlastsLaunch = type == REPORT_POINT::AllResComplete || type == REPORT_POINT::BeginUpdateLua;
    if (type != REPORT_POINT::Unknow && (outlastsLaunch || !IsInGame())) ReportPointEvent.Fire(type, value);
}

Vector4 GP_Launcher::GetDownloadProgress() { return GP_BackDownload::GetDownloadProgress(); }

std::shared_ptr<GP_PackageDownloadRequest> GP_Launcher::GetPackageDownloadRequest(std::string_view packageName) {
    return GP_BackDownload::GetPackageDownloadRequest(packageName);
}

void GP_Launcher::PlayVideo(bool state) { GP_LauncherUI::PlayVideo(state); }
void GP_Launcher::MuteVideo(bool state) { GP_LauncherUI::MuteVideo(state); }
void GP_Launcher::ShowDebugInfo(bool state) { GP_LauncherUI::ShowDebugInfo(state); }

void GP_Launcher::HideProgressUI() {
    // There is no screen in simulation, or after CreateLauncherUI has given up, and the call then
    // does nothing.
    if (GP_LauncherUI* screen = GP_LauncherUI::Instance()) screen->HideProgress(screen->LaunchProgress);
}

}  // namespace noxa
