#include "platform/reports/crash_reporter.h"

#include "engine/core/text.h"
#include "engine/os/device.h"
#include "engine/os/environment.h"
#include "engine/scene/scene_object.h"
#include "framework/app_const.h"
#include "launcher/launcher.h"
#include "platform/bridge/native_proxy.h"
#include "platform/reports/crash_service.h"

namespace noxa {

namespace {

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

void CrashReporter::InitCrashReporter(std::string version) const {
    CrashService::Get().Start(
        {.debugMode = AppConst::DebugMode,
         .channel = AppConst::UseSDK,
         .version = std::move(version),
         .user = AppConst::UseSDK,
         .deviceId = NativeProxy::Instance().GetUDID(),
         .deviceModel = text::Replace(Device::Name(), " ", ""),
         .appId = Environment::Get().platform == Platform::Android ? appKey_Android : appKey_IOS});
}

}  // namespace noxa
