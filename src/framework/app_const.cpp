/*
 * Publishes the game's static settings to scripts and fills those that differ between deployments.
 * Describe hands over the addresses of the fields, so they need no accessors, while the names and
 * paths that are computed go through functions. LoadDeployment has to run before the web address,
 * the crash report ids and the Lua folders are read, as they are empty until then. It assigns its
 * fields unconditionally, so running it again replaces what scripts have set.
 */
#include "framework/app_const.h"

#include "engine/core/text.h"
#include "engine/os/device.h"
#include "engine/os/paths.h"
#include "engine/os/settings.h"
#include "framework/util/util.h"
#include "resources/base/patcher_util.h"

namespace noxa {
namespace {

// Compares whole entries, so "com.noxa.game" does not match a list that holds just
// "com.noxa.game.test". Empty entries are dropped, which makes a trailing semicolon harmless.
bool IsAmong(const std::string& identifier, std::string_view list) {
    const auto identifiers = text::SplitNonEmpty(list, ';');
    return std::ranges::find(identifiers, identifier) != identifiers.end();
}

}  // namespace

// The quoted names are what scripts use, so renaming a C++ member is harmless to them as long as
// its string stays. The properties are given a getter and no setter.
void AppConst::Describe(TypeBuilder<AppConst>& type) {
    type.StaticProperty("AppName", &AppName, Scripted)
        .StaticProperty("AppPrefix", &AppPrefix, Scripted)
        .StaticProperty("LuaBasePath", &LuaBasePath, Scripted)
        .StaticProperty("LuaWrapPath", &LuaWrapPath, Scripted)
        .Static("GetOBBDownloadPathRoot", &GetOBBDownloadPathRoot, Scripted)
        .StaticField("ReleaseCompany", &ReleaseCompany, Scripted)
        .StaticField("IsIOS", &IsIOS, Scripted)
        .StaticField("DebugMode", &DebugMode, Scripted)
        .StaticField("ExampleMode", &ExampleMode, Scripted)
        .StaticField("ApplicationVersion", &ApplicationVersion, Scripted)
        .StaticField("MiniApk1Version", &MiniApk1Version, Scripted)
        .StaticField("MiniApk1BlockNum", &MiniApk1BlockNum, Scripted)
        .StaticField("ReferenceScreenWidth", &ReferenceScreenWidth, Scripted)
        .StaticField("ReferenceScreenHeight", &ReferenceScreenHeight, Scripted)
        .StaticField("UseHDR", &UseHDR, Scripted)
        .StaticField("IOS100M", &IOS100M, Scripted)
        .StaticField("IOS100MBlockNum", &IOS100MBlockNum, Scripted)
        .StaticField("IOS100MAsk", &IOS100MAsk, Scripted)
        .StaticField("IOS100MNeedBigUpdateStr", &IOS100MNeedBigUpdateStr, Scripted)
        .StaticField("UpdateMode", &UpdateMode, Scripted)
        .StaticField("AutoWrapMode", &AutoWrapMode, Scripted)
        .StaticField("AsyncManagerCheckTime", &AsyncManagerCheckTime, Scripted)
        .StaticField("AsyncManagerClearRate", &AsyncManagerClearRate, Scripted)
        .StaticField("TimerInterval", &TimerInterval, Scripted)
        .StaticField("GameFrameRate", &GameFrameRate, Scripted)
        .StaticField("UsePbc", &UsePbc, Scripted)
        .StaticField("UseLpeg", &UseLpeg, Scripted)
        .StaticField("UsePbLua", &UsePbLua, Scripted)
        .StaticField("UseCJson", &UseCJson, Scripted)
        .StaticField("UseSproto", &UseSproto, Scripted)
        .StaticField("LuaEncode", &LuaEncode, Scripted)
        .StaticField("ExtName", &ExtName, Scripted)
        .StaticField("DefaultAssetBundleExt", &DefaultAssetBundleExt, Scripted)
        .StaticField("AssetDirname", &AssetDirname, Scripted)
        .StaticField("WebUrl", &WebUrl, Scripted)
        .StaticField("UserId", &UserId, Scripted)
        .StaticField("SocketPort", &SocketPort, Scripted)
        .StaticField("SocketAddress", &SocketAddress, Scripted)
        .StaticField("PingInterval", &PingInterval, Scripted)
        .StaticField("UdpSocketAddress", &UdpSocketAddress, Scripted)
        .StaticField("UdpSocketPort", &UdpSocketPort, Scripted)
        .StaticField("GlassesFree3D", &GlassesFree3D, Scripted)
        .StaticField("UseSDK", &UseSDK, Scripted)
        .StaticField("CrashReportAppIdForAndroid", &CrashReportAppIdForAndroid, Scripted)
        .StaticField("CrashReportAppIdForIos", &CrashReportAppIdForIos, Scripted)
        .StaticField("I18NTextPlayingUpdate", &I18NTextPlayingUpdate, Scripted)
        .StaticField("TextStylePlayingUpdate", &TextStylePlayingUpdate, Scripted)
        .StaticField("OBBMode", &OBBMode, Scripted)
        .StaticField("obbDownStr", &obbDownStr, Scripted)
        .StaticField("AllSceneInAB", &AllSceneInAB, Scripted)
        .StaticField("LuaDataPath", &LuaDataPath, Scripted)
        .StaticField("LuaDevPath", &LuaDevPath, Scripted);
}

void AppConst::LoadDeployment() {
    // The fallback is a loopback address, which reaches a server on the same device and no other.
    // It ends in a slash, unlike the expansion file hosts below.
    WebUrl = Settings::Text("WebUrl", "http://127.0.0.1:8062/kvrp/");
    // Where a deployment has its game server; the scripts may choose another.
    SocketAddress = Settings::Text("SocketAddress");
    SocketPort = Settings::Integer("SocketPort", 0);
    CrashReportAppIdForAndroid = Settings::Text("CrashReportAppIdForAndroid", "00000000a1");
    CrashReportAppIdForIos = Settings::Text("CrashReportAppIdForIos", "00000000b2");
    // Made absolute once, at this call, and kept as text from then on.
    LuaDataPath = AbsolutePath("AssetsLua");
    LuaDevPath = Util::ProjectAssetPath();
}

// AppPrefix is built from this, so a different result also changes the preference keys, and values
// saved under the old ones are no longer found.
std::string AppConst::AppName() {
    return GP_Util::IdentifierName();
}

// In the editor the Lua sources come from the project's assets, elsewhere from the application's
// content. The trailing slash matters: LuaWrapPath appends its folder name directly.
std::string AppConst::LuaBasePath() {
    return JoinPath(Environment::Get().isEditor ? Util::ProjectAssetPath() : Util::AppContentPath(),
                    "LuaBinding/Source/");
}

// The two lists are tried in order, so an identifier in both gets the first host. With the
// fallbacks, "com.noxa.store.test" is not in the first list but is in the second, and gets the
// store host followed by "/patch/android". The lists and hosts are looked up at each call rather
// than kept.
std::string AppConst::GetOBBDownloadPathRoot() {
    const std::string identifier = Device::ApplicationIdentifier();
    if (IsAmong(identifier, Settings::Text("ObbOwnIdentifiers", "com.noxa.game;com.noxa.game.test"))) {
        // The suffix brings its own slash, so the host setting should have none at its end.
        return Settings::Text("ObbOwnHost", "http://127.0.0.1:8063") + "/patch/android";
    }
    if (IsAmong(identifier, Settings::Text("ObbStoreIdentifiers", "com.noxa.store;com.noxa.store.test"))) {
        return Settings::Text("ObbStoreHost", "http://127.0.0.1:8064") + "/patch/android";
    }
    return {};
}

}  // namespace noxa
