#include "platform/device/absent_services.h"

#include "engine/reflect/function.h"
#include "engine/reflect/type_builder.h"
#include "platform/device/platform_code.h"

namespace noxa {

namespace {

using Text = std::string_view;

template <class... Args>
void Ignore(Args...) {}

}  // namespace

void DescribeAbsentServices(TypeBuilder<PlatformCode>& type) {
    type.Static(
            "CommonSDK_Report", [](Text) { return Text("{}"); }, Scripted)
        .Static("CommonSDK_InitWithLogin", &Ignore<>, Scripted)
        .Static("CommonSDK_Logout", &Ignore<>, Scripted)
        .Static("CommonSDK_ReportSpecial", &Ignore<Text>, Scripted)
        .Static("Trelvin_IOS_ReportSelectedSvr", &Ignore<Text>, Scripted)
        .Static("Trelvin_IOS_ReportCreateRole", &Ignore<Text>, Scripted)
        .Static("HANGUO_IOS_InitSDK", &Ignore<int, Text, int, Text, bool>, Scripted)
        .Static("HANGUO_CallAPI", &Ignore<Text, Text>, Scripted)
        .Static("Pellor_InitWithLogin", &Ignore<>, Scripted)
        .Static("Pellor_Logout", &Ignore<>, Scripted)
        .Static("Pellor_Report", &Ignore<Text>, Scripted)
        .Static("Zorv_DoLogin", &Ignore<>, Scripted)
        .Static("Zorv_DoLogout", &Ignore<>, Scripted)
        .Static("Zorv_Report", &Ignore<Text>, Scripted)
        .Static("WQ_DoLogin", &Ignore<>, Scripted)
        .Static("WQ_DoLogout", &Ignore<>, Scripted)
        .Static("WQ_Report", &Ignore<Text>, Scripted)
        .Static("KV_DoLogin", &Ignore<>, Scripted)
        .Static("KV_DoLogout", &Ignore<>, Scripted)
        .Static("KV_DoExit", &Ignore<>, Scripted)
        .Static("KV_Report", &Ignore<Text>, Scripted)
        .Static("YueNanLogin", &Ignore<>, Scripted)
        .Static("YueNanLogout", &Ignore<>, Scripted)
        .Static("YueNanCS", &Ignore<Text, Text, Text, Text, Text>, Scripted)
        .Static("VOTK_DoLogin", &Ignore<>, Scripted)
        .Static("VOTK_IOSTrackEvent", &Ignore<Text, Text>, Scripted)
        .Static("Zandri_Init", &Ignore<Text, Text, Text, Text>, Scripted)
        .Static("Zandri_ShowLogin", &Ignore<>, Scripted)
        .Static("Zandri_ShowLogout", &Ignore<>, Scripted)
        .Static("StatsSDK_OnInit", &Ignore<Text, Text>, Scripted)
        .Static("StatsSDK_OnRegister", &Ignore<Text>, Scripted)
        .Static("StatsSDK_OnLogin", &Ignore<Text>, Scripted)
        .Static("AttributionSDK_Init", &Ignore<Text, Text>, Scripted)
        .Static("AttributionSDK_Login", &Ignore<Text>, Scripted)
        .Static("AttributionSDK_MeasureSession", &Ignore<>, Scripted);
}

void TaiWanSDK::Describe(TypeBuilder<TaiWanSDK>& type) {
    type.Static("SetLuaCallback", &Ignore<Function>, Scripted)
        .Static("Init", &Ignore<Text, bool, bool, Text>, Scripted)
        .Static("HandleUpdateNotify", &Ignore<>, Scripted)
        .Static("AskRating", &Ignore<>, Scripted)
        .Static("Login", &Ignore<>, Scripted)
        .Static("ShowFloatingMenu", &Ignore<bool>, Scripted)
        .Static("Logout", &Ignore<>, Scripted)
        .Static("AskPermission", &Ignore<Text, Text, Text, bool>, Scripted)
        .Static("OpenInnerService", &Ignore<Text>, Scripted)
        .Static("AnalyticsCreateRole", &Ignore<>, Scripted)
        .Static("AnalyticsRankUp", &Ignore<int, int>, Scripted)
        .Static("AnalyticsGetMoney", &Ignore<Text, int, Text, Text>, Scripted)
        .Static("AnalyticsBuyItem", &Ignore<Text, int, Text, Text>, Scripted)
        .Static("AnalyticsLoginWithServerId", &Ignore<Text, int>, Scripted)
        .Static("AnalyticsFinishTutorial", &Ignore<Text>, Scripted)
        .Static("AnalyticsGameProgress", &Ignore<int, Text>, Scripted)
        .Static("AnalyticsGameProgress", &Ignore<int, Text, Text>, Scripted)
        .Static("AnalyticsGameProgress", &Ignore<int, Text, Text, Text>, Scripted);
}

}  // namespace noxa
