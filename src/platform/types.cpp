#include "platform/types.h"

#include "engine/core/json.h"
#include "engine/os/java/desktop_java.h"
#include "engine/reflect/serializer.h"
#include "platform/bridge/native_msg_recive.h"
#include "platform/bridge/native_proxy.h"
#include "platform/bridge/secrets.h"
#include "platform/chat/chat_bridge.h"
#include "platform/chat/chat_service.h"
#include "platform/device/absent_services.h"
#include "platform/device/device_controls.h"
#include "platform/device/local_notifications.h"
#include "platform/device/platform_code.h"
#include "platform/devtools/debug_manager.h"
#include "platform/devtools/lua_profiler.h"
#include "platform/devtools/remote_debug_install.h"
#include "platform/reports/analytics_sdk.h"
#include "platform/reports/crash_reporter.h"
#include "platform/reports/crash_service.h"
#include "platform/reports/noxa_report_oper.h"
#include "ui/features/image_clip_help.h"

namespace noxa {

namespace {

class BridgeAnalytics final : public IAnalytics {
    void Submit(const std::string& recordName, const std::string& json) override {
        const auto record = std::make_shared<NativeDatas>();
        record->Param0 = recordName;
        record->Param1 = json;
        NativeProxy::Instance().GameToNative(MsgCMD::SDK_BOTTOM_SUBMIT, record);
    }
};

class SourceProfiler final : public IScriptProfiler {
    Bytes InsertProfilerCode(Bytes source, std::string_view path) override {
        return LuaProfiler::InsertProfilerCode(std::move(source), path);
    }
};

class RemoteConsole final : public IRemoteConsole {
    void Start(const std::string& host, const std::string& webSocketPath, const std::string& uploadPath,
               const std::string& roomId, ScriptRunner runner) override {
        NoxaRemoteDebuger::Start(host, webSocketPath, uploadPath, roomId, std::move(runner));
    }
};

/// The scripts hear of a crop as if the phone had made it.
void AnnounceCrop(const std::string& path) {
    const auto notice = std::make_shared<NativeDatas>();
    notice->Param0 = "ImageClipSuccess";
    notice->Param1 = path;
    NativeProxy::Instance().OnNativeToGame(ToJson(ToValue(notice)).Dump());
}

void FillSeams() {
    ImageClipHelp::Saved().Connect(&AnnounceCrop);
    Seam<IRemoteConsole>::Fill(std::make_unique<RemoteConsole>());
    Seam<IScriptProfiler>::Fill(std::make_unique<SourceProfiler>());
    Seam<IAnalytics>::Fill(std::make_unique<BridgeAnalytics>());
    Seam<ICrashReports>::Fill(std::make_unique<CrashService>());
}

void MaskLoginSecrets(DesktopJava::Call& call) {
    for (JavaValue& argument : call.args) {
        if (argument.GetKind() == JavaValue::Kind::String) argument = WithoutSecrets(*argument.AsString());
    }
}

void DefineDesktopStandIns() {
    DesktopJava::Get().AddMask(&MaskLoginSecrets);
    IMessageProxy::DefineDesktopStandIn();
    DesktopNotifications::DefineStandIn();
    AnalyticsSDK::DefineDesktopStandIn();
    CrashReporter::DefineDesktopStandIn();
}

}  // namespace

void RegisterPlatformTypes(TypeRegistry& registry) {
    registry.Add<NativeProxy, NativeMsgRecive, MsgCMD, JsonKey, SubmitType, NativeCmd, NativeDatas,
                 RequestUserPermissionsArgs>();
    registry.Add<PlatformCode, GP_DeviceToolsUtil, CellPhoneCallVibration, LocalNotificationImpl>();
    registry.Add<AnalyticsSDK, TaiWanSDK, CrashReporter, NoxaReportOper>();
    registry.Add<ChatBridge, ChatService, ChatType, ChatMessage, ForbiddenSpeakInfo>();
    registry.Add<LuaProfiler, DebugManager, NoxaRemoteDebugInstall>();

    FillSeams();
    DefineDesktopStandIns();
}

}  // namespace noxa
