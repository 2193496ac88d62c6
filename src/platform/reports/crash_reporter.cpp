#include "platform/reports/crash_reporter.h"

#include "engine/core/text.h"
#include "engine/os/device.h"
#include "engine/os/environment.h"
#include "engine/os/java/desktop_java.h"
#include "engine/scene/scene_object.h"
#include "framework/app_const.h"
#include "launcher/launcher.h"
#include "platform/bridge/native_proxy.h"
#include "platform/reports/crash_service.h"

namespace noxa {

namespace {

constexpr std::string_view kServiceClass = "com.noxa.crash.CrashReportAgent";

struct RecordedReporter {
    Ref<CrashReporter> reporter;
};

}  // namespace

void CrashReporter::Describe(TypeBuilder<CrashReporter>& type) {
    type.Field("appKey_Android", &CrashReporter::appKey_Android, Stored)
        .Field("appKey_IOS", &CrashReporter::appKey_IOS, Stored)
        .Field("enableInEditor", &CrashReporter::enableInEditor, Stored);
}

CrashReporter* CrashReporter::Instance() {
    return Service<RecordedReporter>().reporter.Get();
}

void CrashReporter::OnCreate() {
    if (!Environment::Get().isEditor || enableInEditor) Service<RecordedReporter>().reporter = this;
    if (const CrashReporter* reporter = Instance()) {
        reporter->InitCrashReporter(
            Format("{0}-{1}", GP_Launcher::Instance().ClientAppVersion(), GP_Launcher::Instance().ClientResVersion()));
    }
}

void CrashReporter::DefineDesktopStandIn() {
    JavaClass& agent = DesktopJava::Get().Define(kServiceClass);
    for (const char* setter : {"setDeviceId", "setDeviceModel"}) agent.Static(setter, [](JavaValue, std::string) {});
}

void CrashReporter::InitCrashReporter(std::string version) const {
    CrashService::Configuration configuration{.debugMode = AppConst::DebugMode,
                                              .channel = AppConst::UseSDK,
                                              .version = std::move(version),
                                              .user = AppConst::UseSDK};
    try {
        // The service's own Java side learns who the device is before it starts.
        const JavaValue context = Java::CurrentActivity()->Call("getApplicationContext");
        const JavaRef agent = Java::Class(kServiceClass);
        configuration.deviceId = NativeProxy::Instance().GetUDID();
        configuration.deviceModel = text::Replace(Device::Name(), " ", "");
        agent->CallStatic("setDeviceId", {context, configuration.deviceId});
        agent->CallStatic("setDeviceModel", {context, configuration.deviceModel});
    } catch (const std::exception& error) {
        return Log::Error("The crash reports were not started: {0}", error.what());
    }
    configuration.appId = Environment::Get().platform == Platform::Android ? appKey_Android : appKey_IOS;
    CrashService::Get().Start(std::move(configuration));
}

}  // namespace noxa
