#include "platform/reports/noxa_report_oper.h"

#include <ctime>

#include "engine/core/text.h"
#include "engine/core/waits.h"
#include "engine/gfx/device/graphics_info.h"
#include "engine/os/environment.h"
#include "engine/os/settings.h"
#include "engine/os/web/web_request.h"
#include "engine/scene/scene_object.h"
#include "framework/util/util.h"
#include "launcher/launcher.h"
#include "platform/bridge/native_proxy.h"
#include "platform/device/platform_code.h"
#include "resources/base/patcher_log.h"

namespace noxa {

namespace {

struct NoxaReportData {
    int64_t timeStamp = 0;
    int eventID = 0;
    std::string eventName;
    std::string other1;
    std::string other2;
};

struct Funnel {
    Ref<NoxaReportOper> reporter;
    std::deque<NoxaReportData> ReportDatas;
    OrderedMap<std::string, std::string> funnelPostDatas;
};

struct PointReport {
    REPORT_POINT point;
    const char* tagName;
    int eventID;                   // 0: no event.
    const char* record = nullptr;  // For the native layer's analytics.
};

using enum REPORT_POINT;
constexpr PointReport kPointReports[] = {
    {FirstInstallation, "FirstInstallation", 10, "FirstInstallation"},
    {BeginCheckPermissions, "BeginCheckPermissions", 1021},
    {EndCheckPermissions, "EndCheckPermissions", 1022},
    {BeginLoadClientVersion, "BeginLoadClientVersion", 1023},
    {EndLoadClientVersion, "EndLoadClientVersion", 1024},
    {BeginReleaseFiles, "BeginReleaseFiles", 1025, "BeginDecompress"},
    {EndReleaseFiles, "EndReleaseFiles", 1026, "FinishDecompress"},
    {BeginLoadServerVersion, "BeginLoadServerVersion", 1027},
    {EndLoadServerVersion, "EndLoadServerVersion", 1028},
    {BeginUpdateApp, "BeginUpdateApp", 1029},
    {EndUpdateApp, "EndUpdateApp", 1030},
    {BeginUpdateRes, "BeginUpdateRes", 103, "BeginUpdateRes"},
    {EndUpdateRes, "EndUpdateRes", 104, "EndUpdateRes"},
    {BeginUpdateMicroB, "BeginUpdateMicroB", 1041},
    {EndUpdateMicroB, "EndUpdateMicroB", 1042, "EndUpdateMicroB"},
    {AllResComplete, "AllResComplete", 0, "AllResComplete"},
    {BeginUpdateLua, "BeginUpdateLua", 1050},
};

/// The server expects the device's wall clock, counted as if that were UTC.
int64_t LocalSeconds() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return now + local.tm_gmtoff;
}

WebForm FormOf(const NoxaReportData& event) {
    auto fields = Service<Funnel>().funnelPostDatas;
    fields["ts"] = ToText(event.timeStamp);
    fields["event"] = ToText(event.eventID);
    fields["tagname"] = event.eventName;
    fields["other_1"] = event.other1;
    fields["other_2"] = event.other2;
    WebForm form;
    for (const auto& [name, value] : fields) form.AddField(name, value);
    return form;
}

}  // namespace

void NoxaReportOper::Describe(TypeBuilder<NoxaReportOper>& type) {
    type.Field("appID", &NoxaReportOper::appID, Stored | Scripted)
        .Static("ReportFunnelData", &ReportFunnelData, Scripted)
        .Defaults("", "")
        .Static("SetFunnelPostData", &SetFunnelPostData, Scripted)
        .Static("ISSupportASTC", &ISSupportASTC, Scripted)
        .Method("OnReportPoint", &NoxaReportOper::OnReportPoint, ByName);
}

NoxaReportOper* NoxaReportOper::Instance() {
    return Service<Funnel>().reporter.Get();
}

void NoxaReportOper::OnCreate() {
    if (Instance()) return;
    Service<Funnel>().reporter = this;
    Owner().KeepAcrossScenes();
    ReportFunnelData(101, "clickIcon");
    ReportFunnelData(102, "beginextra");
}

void NoxaReportOper::ReportFunnelData(int eventID, std::string eventName, std::string other1, std::string other2) {
    const NoxaReportOper* reporter = Instance();
    if (!reporter || !reporter->IsActiveAndEnabled()) {
        return Log::Error("NoxaReportOper is null or not enabled!!! EventID = {0} EventName = {1}", eventID, eventName);
    }
    if (reporter->IsSwitchedOff()) return;
    Service<Funnel>().ReportDatas.push_back(
        {LocalSeconds(), eventID, std::move(eventName), other1.empty() ? "0" : other1, other2.empty() ? "0" : other2});
}

void NoxaReportOper::SetFunnelPostData(const std::string& key, const Value& value) {
    if (Instance() && Instance()->IsSwitchedOff()) return;
    auto& fields = Service<Funnel>().funnelPostDatas;
    if (value.IsNil()) {
        fields.erase(key);
    } else {
        fields[key] = value.ToString();
    }
}

bool NoxaReportOper::ISSupportASTC() {
    return std::ranges::all_of(std::array{4, 5, 6, 8, 10, 12}, &GraphicsInfo::SupportsAstc);
}

void NoxaReportOper::OnReportPoint(REPORT_POINT type, float fvalue) {
    if (type == UpdateResProgress) return ReportUpdateProgress(fvalue);
    if (type == EndLoadClientVersion) {
        // The setting "ReportUrl" overrules the record's, as "DeployUrls" does, for a server whose port is picked
        // when it starts.
        const auto& version = GP_Launcher::Instance().OldVersionData();
        const auto deployed = Settings::Find("ReportUrl");
        Init(deployed  ? std::string(*deployed)
             : version ? version->ReportUrl()
                       : "",
             version ? version->ChannelId() : "");
    }

    const PointReport* report = std::ranges::find(kPointReports, type, &PointReport::point);
    if (report == std::end(kPointReports)) return;
    if (report->eventID != 0) ReportFunnelData(report->eventID, report->tagName);
    if (report->record) Util::ReportSdkData(report->record, "{}");
    if (type == EndUpdateRes) Util::ReportSdkData("onFinishDownloadSrc", "");
}

void NoxaReportOper::ReportUpdateProgress(float share) {
    const float step = std::floor(share * 10);
    if (!(step > m_CurUpdateResPer)) return;
    m_CurUpdateResPer = step;
    const std::string json = Format(R"({{"updateResPer":"{0}"}})", TruncateToInt(step * 10));
    Util::ReportSdkData("UpdateResProgress", json);
    Util::ReportSdkData("onStartDownloadSrc", json);
}

void NoxaReportOper::Init(std::string reportUrl, const std::string& channelId) {
    m_Inited = true;
    m_ReportUrl = std::move(reportUrl);
    if (IsSwitchedOff()) {
        Service<Funnel>().ReportDatas.clear();
        Service<Funnel>().funnelPostDatas.clear();
        return Log::Error("NoxaReportOper>>Init>> ReportUrl is null or empty!!!");
    }
    // A native layer that answers nonsense costs the device fields, never the events behind them.
    try {
        SetDeviceFields(channelId);
    } catch (const std::exception& error) {
        Log::Error("NoxaReportOper>>Init>> the device could not be read: {0}", error.what());
    }
    if (Instance() != this) return;
    GP_Debug::Log("NoxaReportOper Url = {0}", m_ReportUrl);
    // One loop only, however often the launch sequence runs.
    if (!m_Sending.IsRunning() && !Environment::Get().isEditor) m_Sending = StartRoutine(SendEvents());
}

void NoxaReportOper::SetDeviceFields(const std::string& channelId) const {
    const auto compact = [](std::string_view words) { return text::Replace(words, " ", ""); };
    const Environment& environment = Environment::Get();
    auto& fields = Service<Funnel>().funnelPostDatas;
    fields["appid"] = ToText(appID);
    fields["did"] = NativeProxy::Instance().GetUDID();
    fields["plat"] = environment.platform == Platform::Android ? "2" : environment.IsMobile() ? "1" : "3";
    fields["uid"] = "0";
    fields["cid"] = "0";
    fields["idfa"] = PlatformCode::Instance()->V_GetIDFA();
    fields["dtype"] = compact(Device::Model());
    fields["os"] = compact(Device::OperatingSystem());
    fields["phone_type"] = compact(Device::Name());
    fields["gpu_name"] = compact(GraphicsInfo::DeviceName());
    fields["gpu_id"] = ToText(GraphicsInfo::DeviceId());
    fields["mem"] = Format("{0}MB", Device::MemoryMegabytes());
    fields["channel"] = channelId;
    fields["ASTC"] = ToText(ISSupportASTC());
}

Routine NoxaReportOper::SendEvents() {
    std::deque<NoxaReportData>& queue = Service<Funnel>().ReportDatas;
    for (;;) {
        co_await NextFrame();
        if (queue.empty()) continue;
        const NoxaReportData event = std::move(queue.front());
        queue.pop_front();

        while (!IsSwitchedOff()) {
            WebRequest request = WebRequest::Post(m_ReportUrl, FormOf(event));
            co_await request.Send();
            if (request.Succeeded()) {
                GP_Debug::Log("NoxaReportOper Event = {0} Name = {1} Other1 = {2} Other2 = {3}", event.eventID,
                              event.eventName, event.other1, event.other2);
                break;
            }
            GP_Debug::LogError("NoxaReportOper Error!! {0}", request.ErrorMessage());
            co_await RealSeconds(1);
        }
    }
}

}  // namespace noxa
