#include "launcher/platform/android_platform.h"

#include "engine/os/device.h"
#include "engine/os/environment.h"
#include "engine/os/java/java.h"
#include "resources/base/patcher_log.h"

namespace noxa {
namespace {

constexpr std::string_view kIntent = "android.content.Intent";
constexpr std::string_view kUri = "android.net.Uri";
/// Later levels refuse to pass a file address to another application.
constexpr int kLastLevelWithFileAddresses = 23;

JavaValue IntentConstant(std::string_view name) { return Java::Class(kIntent)->GetStatic(name); }

JavaRef ViewIntent() {
    JavaRef intent = Java::New(kIntent);
    intent->Call("setAction", {IntentConstant("ACTION_VIEW")});
    return intent;
}

JavaValue ContentAddress(const JavaRef& file) {
    const JavaValue context = Java::CurrentActivity()->Call("getApplicationContext");
    return Java::Class("android.support.v4.content.FileProvider")
        ->CallStatic("getUriForFile", {context, Device::ApplicationIdentifier() + ".fileprovider", file});
}

JavaRef InstallIntent(const std::string& path) {
    JavaRef intent = ViewIntent();
    const JavaRef file = Java::New("java.io.File", {path});
    JavaValue address;
    if (GP_AndroidPlatform::AndroidVersion() > kLastLevelWithFileAddresses) {
        intent->Call("setFlags", {IntentConstant("FLAG_GRANT_READ_URI_PERMISSION")});
        intent->Call("addFlags", {IntentConstant("FLAG_GRANT_PERSISTABLE_URI_PERMISSION")});
        address = ContentAddress(file);
    } else {
        intent->Call("setFlags", {IntentConstant("FLAG_ACTIVITY_NEW_TASK")});
        address = Java::Class(kUri)->CallStatic("fromFile", {file});
    }
    intent->Call("setDataAndType", {address, "application/vnd.android.package-archive"});
    return intent;
}

/// The system's version is asked once in the application's life.
struct AndroidVersionCache {
    int s_AndroidVersion = -1;
};

}  // namespace

int GP_AndroidPlatform::AndroidVersion() {
    int& version = Service<AndroidVersionCache>().s_AndroidVersion;
    if (version == -1) version = Java::Class("android.os.Build$VERSION")->GetStatic("SDK_INT").AsInt();
    return version;
}

Task<> GP_AndroidPlatform::CorUpdateApp(GP_Launcher& launcher) {
    co_await GP_Platform::CorUpdateApp(launcher);
    co_await DownloadAndInstall();
}

void GP_AndroidPlatform::JumpToTheMarket(const std::string& appPkg, const std::string& market) {
    const JavaRef intent = ViewIntent();
    intent->Call("setData", {Java::Class(kUri)->CallStatic("parse", {"market://details?id=" + appPkg})});
    intent->Call("setPackage", {market});
    Java::CurrentActivity()->Call("startActivity", {intent});
}

bool GP_AndroidPlatform::Install(const std::string& path) {
    try {
        Java::CurrentActivity()->Call("startActivity", {InstallIntent(path)});
        return true;
    } catch (const std::exception& error) {
        const ErrorText text = ErrorText::Of(error);
        GP_Debug::LogError("Error Install APK: {0} \nStackTrace: {1}", text.message, text.origin);
        return false;
    }
}

int64_t GP_AndroidPlatform::GetAvailableStorgeSpace() {
    if (Environment::Get().isEditor) return -1;
    const JavaValue folder = Java::Class("android.os.Environment")->CallStatic("getDataDirectory");
    return Java::New("android.os.StatFs", {folder->Call("getPath")})->Call("getAvailableBytes").AsLong();
}

}  // namespace noxa
