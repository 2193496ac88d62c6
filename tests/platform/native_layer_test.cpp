#include "engine/core/text.h"
#include "engine/input/input.h"
#include "engine/os/environment.h"
#include "engine/os/files.h"
#include "engine/os/java/desktop_java.h"
#include "engine/os/settings.h"
#include "engine/os/stand_in_record.h"
#include "engine/scene/application.h"
#include "framework/util/util.h"
#include "platform/bridge/native_msg_recive.h"
#include "platform/bridge/native_proxy.h"
#include "platform/device/local_notifications.h"
#include "platform/reports/crash_reporter.h"
#include "platform/reports/crash_service.h"
#include "platform/types.h"
#include "support/framework/framework_test.h"
#include "ui/features/image_clip_help.h"

namespace noxa::test {

namespace {

using testing::HasSubstr, testing::Not;

class NativeLayerTest : public FrameworkTest {
protected:
    NativeLayerTest() {
        RegisterPlatformTypes(TypeRegistry::Get());
        Boot();
    }

    static JavaArgs LastCall(std::string_view method) {
        const auto calls = DesktopJava::Get().CallsOf(method);
        return calls.empty() ? JavaArgs() : calls.back().args;
    }

    std::string Sent(std::string_view script) {
        RunLua(script);
        return *LastCall("gameToNative").at(0).AsString();
    }

    static void Notify(const char* object, const char* method, const std::string& json) {
        SceneObject::Find(object)->SendMessage(method, std::array{Value(json)});
    }
};

TEST_F(NativeLayerTest, CommandsCarryEveryFieldOfTheirRecord) {
    Settings::Set("DeviceId", "abc");
    EXPECT_EQ(Sent("bridge = NativeProxy.Instance; assert(bridge:GetUDID() == 'abc')"), R"({"Cmd":100005})");
    EXPECT_EQ(Sent("local r = NativeDatas.New(); r.Cmd = 1; r.Param1 = 'x'; "
                   "assert(bridge:GameToNative(MsgCMD.SDK_LOGIN, r) == '{}')"),
              R"({"Cmd":20010,"Param0":"","Param1":"x","Param2":"","Param3":"","Param4":""})");
    EXPECT_EQ(Sent("assert(bridge:CheckAndRequestUserPermissions({'a', 'b'}, 'why'))"),
              R"({"Cmd":100002,"Param0":["a","b"],"Param1":"why","Param2":"False"})");
    EXPECT_THAT(Sent("Util.ReportSdkData('level', '1', '')"),
                HasSubstr(R"({"Cmd":20061,"Param0":"level","Param1":"1")"));
}

TEST_F(NativeLayerTest, TheDesktopTellsTheNotchFromTheScreensUnsafeSides) {
    const auto notch = [](const char* insets) {
        Settings::Set("SafeAreaInsets", insets);
        return NativeProxy::Instance().GameToNative(MsgCMD::APP_GET_NOTCH_HEIGHT);
    };
    EXPECT_EQ(notch("0,0,0,0"), R"({"Param0":"0"})");
    EXPECT_EQ(notch("88,0,0,0"), R"({"Param0":"88"})");
    EXPECT_EQ(notch("40,20,132.4,10"), R"({"Param0":"132"})");
}

TEST_F(NativeLayerTest, APlatformWithoutANativeLayerAnswersByItself) {
    Environment::Get().platform = Platform::Other;
    RunLua(
        "local b = NativeProxy.Instance; assert(b:GameToNative('{}') == '{}' and b:GetUDID() == '' and "
        "b:CheckAndRequestUserPermissions({}, ''))");
    EXPECT_TRUE(LastCall("gameToNative").empty());
    EXPECT_FALSE(SceneObject::Create().AddComponent<NativeProxy>().IsAlive());
}

TEST_F(NativeLayerTest, NoticesReachTheScriptsUnchangedAndTheLogWithoutSecrets) {
    RunLua(R"(heard = ""
              local function Hear(json) heard = heard .. (json or "escape ") end
              GameManager.OnEscape, GameManager.OnNativeCommonJsonMsg, NativeProxy.Instance.OnNativeToGameFunc = Hear, Hear, Hear)");
    const std::string back = R"({ "Cmd": 100007 })",
                      login = R"({"Param0":"{\"token\":\"s3cret\"}","SdkAccessToken":"s3cret"})";
    Notify("NativeProxy", "OnNativeToGame", back);
    Notify("NativeProxy", "OnNativeToGame", "[]");
    EXPECT_TRUE(log.TakeError("JSON object"));
    Notify("NativeMsgRecive", "OnCommonJsonMsg", login);
    EXPECT_EQ(Eval<std::string>("heard"), "escape " + back + login);
    EXPECT_TRUE(log.TakeError("nativrecive"));
    EXPECT_FALSE(log.Contains("s3cret"));
}

TEST_F(NativeLayerTest, EscapeAndLowMemoryReachTheScriptsAsAPhonesNotices) {
    NativeMsgRecive::Create();
    RunLua(R"(heard = ""
              GameManager.OnEscape = function() heard = heard .. "escape " end
              GameManager.OnMemoryWarning = function() heard = heard .. "memory " end
              NativeProxy.Instance.OnNativeToGameFunc = function(json) heard = heard .. json .. " " end)");
    const auto pressEscape = [this] {
        Input::Post(KeyEvent{KeyCode::Escape, true});
        Step();
        Input::Post(KeyEvent{KeyCode::Escape, false});
        Step();
    };
    pressEscape();
    Application::LowMemory().Fire();
    EXPECT_EQ(Eval<std::string>("heard"),
              R"(escape {"Cmd":100007,"Param0":"","Param1":"","Param2":"","Param3":"","Param4":""} memory )");

    // Only a phone's own layer sends them.
    Environment::Get().platform = Platform::IPhone;
    RunLua("heard = ''");
    pressEscape();
    Application::LowMemory().Fire();
    EXPECT_EQ(Eval<std::string>("heard"), "");
}

TEST_F(NativeLayerTest, WhatTheStandInIsAskedIsWrittenOneLineACallWithoutSecrets) {
    RunLua(R"(AnalyticsSDK.Init('s3cret', 'store')
              AnalyticsSDK.SetEvent('two\nlines')
              NativeProxy.Instance:GameToNative([[{"Cmd":20010,"Param0":"{\"token\":\"s3cret\"}"}]]))");
    Settings::Set("DeviceId", "abc");
    Spawn(R"({"components": [{"type": "CrashReporter", "appKey_Android": "id"}]})");

    const std::vector<std::string> lines = text::Lines(AsText(ReadFile(StandInRecordPath())));
    const auto written = [&](std::string_view start, std::string_view part = "") {
        return std::ranges::count_if(
            lines, [&](const std::string& line) { return line.starts_with(start) && text::Contains(line, part); });
    };
    EXPECT_EQ(written(R"(com.example.analytics.Tracker.initTracker(android.app.Application, "***", "store"))"), 1);
    EXPECT_EQ(written(R"(com.example.analytics.Tracker.setEvent("two\nlines"))"), 1);
    EXPECT_EQ(
        written("com.base.message.MsgProxy.gameToNative(", R"(20010,\"Param0\":\"{\\\"token\\\":\\\"***\\\"}\"})"), 1);
    EXPECT_EQ(written(R"(com.noxa.crash.CrashReportAgent.setDeviceId(android.app.Application, "abc"))"), 1);
    EXPECT_EQ(written(R"(CrashReports.Start(appId="id", )"), 1);
    EXPECT_EQ(DesktopJava::Get().CallsOf("initTracker").at(0).args.at(1).AsString(), "s3cret") << "kept whole";
    EXPECT_THAT(AsText(ReadFile(StandInRecordPath())), Not(HasSubstr("s3cret")));
    EXPECT_TRUE(log.Contains("Stand-in: com.example.analytics.Tracker.initTracker"));
    EXPECT_FALSE(log.Contains("s3cret"));
    EXPECT_TRUE(log.TakeError("Analytics Init"));
}

TEST_F(NativeLayerTest, ASavedCropReachesTheScriptsAsANotice) {
    RunLua("NativeProxy.Instance.OnNativeToGameFunc = function(json) heard = json end");
    ImageClipHelp::Saved().Fire("a b.jpg");
    EXPECT_EQ(Eval<std::string>("heard"),
              R"({"Cmd":0,"Param0":"ImageClipSuccess","Param1":"a b.jpg","Param2":"","Param3":"","Param4":""})");
}

TEST_F(NativeLayerTest, ScriptsReadTheDeviceAndSetItsBrightness) {
    Settings::Set("DeviceBattery", "0.756");
    Settings::Set("DeviceFreeBytes", "1048575");
    EXPECT_EQ(Eval<int>("PlatformCode.GetBatteryNum()"), 75);
    EXPECT_EQ(Eval<int64_t>("PlatformCode.GetFreeDiskSpaceInKB()"), 1023);
    EXPECT_EQ(Eval<std::string>("PlatformCode.CommonSDK_Report('x')"), "{}");
    EXPECT_LT(Eval<float>("GP_DeviceToolsUtil.GetSystemBrightness()"), 1);
    for (const auto& [given, kept] : {std::pair(1.5f, 1.f), {-0.2f, -1.f}, {0.f, 0.f}}) {
        RunLua(Format("GP_DeviceToolsUtil.SetGameBrightness({0})", given));
        Step();
        EXPECT_EQ(Eval<float>("GP_DeviceToolsUtil.GetGameBrightness()"), kept);
    }
}

TEST_F(NativeLayerTest, ANotificationTravelsAsThirteenExactArguments) {
    EXPECT_EQ(Eval<int>("LocalNotificationImpl.SendDayRepeatingNotification(7, 3600000, 'T', 'M', true, false, true)"),
              7);
    EXPECT_TRUE(LastCall("SetRepeatingNotification") == (JavaArgs{7, int64_t{3600000}, "T", "M", "M", int64_t{86400000},
                                                                  1, 0, 1, "", "app_icon", 0, "com.noxa.game"}));
    RunLua("LocalNotificationImpl.CancelNotification(7)");
    EXPECT_TRUE(Service<DesktopNotifications>().pendingTitles.empty());
    DesktopJava::Get().Remove(LocalNotificationImpl::fullClassName);
    EXPECT_THAT(LuaError("LocalNotificationImpl.ClearNotifications()"), HasSubstr("GameNotificationManager"));
}

TEST_F(NativeLayerTest, AnalyticsNeedInitAndKeepTheirKeyOutOfTheLog) {
    EXPECT_THAT(LuaError("AnalyticsSDK.SetEvent('x')"), HasSubstr("Init"));
    RunLua(
        "AnalyticsSDK.Init('s3cret', 'store'); AnalyticsSDK.OnEnter('new', true); AnalyticsSDK.OnEnter('old', false)");
    EXPECT_EQ(LastCall("registerAccount").at(0).AsString(), "new");
    EXPECT_EQ(LastCall("loginSucceeded").at(0).AsString(), "old");
    EXPECT_TRUE(log.TakeError("Analytics "));
    EXPECT_FALSE(log.Contains("s3cret"));
}

TEST_F(NativeLayerTest, TheCrashServiceReportsExceptionsAndHooksTheLogOnce) {
    Settings::Set("DeviceName", "My Phone");
    Settings::Set("DeviceId", "abc");
    const char* reporter = R"({"components": [{"type": "CrashReporter", "appKey_Android": "id"}]})";
    CrashService& service = CrashService::Get();
    DesktopJava::Get().Remove("com.noxa.crash.CrashReportAgent");
    Spawn(reporter);
    EXPECT_FALSE(service.GetConfiguration());
    EXPECT_TRUE(log.TakeError("crash reports were not started"));

    CrashReporter::DefineDesktopStandIn();
    Spawn(reporter);
    EXPECT_EQ(LastCall("setDeviceId").at(1).AsString(), "abc");
    EXPECT_EQ(LastCall("setDeviceModel").at(1).AsString(), "MyPhone");
    EXPECT_EQ(service.GetConfiguration().value().appId, "id");

    static std::atomic<int> heard;
    const auto hook =
        +[](const std::string& message, const std::string&, LogType) { heard += message.find("boom") != message.npos; };
    service.RegisterLogCallBack(hook);
    service.RegisterLogCallBack(hook);
    Log::Exception(Error("boom"));
    Util::ReportFatalError("title", "stack");
    EXPECT_EQ(heard, 1);
    EXPECT_EQ(service.Reports().size(), 2u);
    log.TakeErrors();
}

TEST_F(NativeLayerTest, OnlyExceptionsReachTheScriptsLogHookAndOnTheMainThread) {
    RunLua("texts = {}; function OnFault(text) table.insert(texts, text) end");
    RunLua("Util.RegisterLogCallBack('OnFault'); Util.RegisterLogCallBack('OnFault')");
    Log::Error("plain");
    std::jthread([] { Log::Write({LogType::Exception, "boom", "at Somewhere"}); }).join();
    EXPECT_EQ(Eval<int>("#texts"), 0);
    Step();
    EXPECT_THAT(Eval<std::vector<std::string>>("texts"), testing::ElementsAre("boom\nat Somewhere\n"));
    log.TakeErrors();
}

}  // namespace

}  // namespace noxa::test
