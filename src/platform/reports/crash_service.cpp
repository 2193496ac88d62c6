#include "platform/reports/crash_service.h"

#include "engine/core/json.h"
#include "engine/os/stand_in_record.h"

namespace noxa {

CrashService& CrashService::Get() {
    if (!dynamic_cast<CrashService*>(Seam<ICrashReports>::Get()))
        Seam<ICrashReports>::Fill(std::make_unique<CrashService>());
    return static_cast<CrashService&>(*Seam<ICrashReports>::Get());
}

CrashService::~CrashService() {
    Log::RemoveListener(m_ExceptionHandler);
    for (const auto& [callback, listener] : m_LogHooks) Log::RemoveListener(listener);
}

void CrashService::Start(Configuration configuration) {
    Log::RemoveListener(m_ExceptionHandler);
    m_ExceptionHandler = Log::AddListener([this, level = configuration.autoReportLevel](const LogEntry& entry) {
        if (entry.type == level) ReportException("Exception", entry.message, entry.stack);
    });
    RecordStandInLine(
        Format("CrashReports.Start(appId={0}, channel={1}, version={2}, user={3}, deviceId={4}, deviceModel={5}, "
               "debugMode={6})",
               Json(configuration.appId).Dump(), Json(configuration.channel).Dump(), Json(configuration.version).Dump(),
               Json(configuration.user).Dump(), Json(configuration.deviceId).Dump(),
               Json(configuration.deviceModel).Dump(), configuration.debugMode));
    m_Configuration = std::move(configuration);
}

std::deque<CrashService::Report> CrashService::Reports() const {
    const std::lock_guard lock(m_Mutex);
    return m_Reports;
}

void CrashService::ReportException(const std::string& name, const std::string& message, const std::string& stack) {
    constexpr size_t kReportsKept = 100;
    const std::lock_guard lock(m_Mutex);
    if (m_Reports.size() == kReportsKept) m_Reports.pop_front();
    m_Reports.push_back({name, message, stack});
    RecordStandInLine(Format("CrashReports.Report({0}, {1})", Json(name).Dump(), Json(message).Dump()));
}

void CrashService::RegisterLogCallBack(LogCallBack callback) {
    if (m_LogHooks.contains(callback)) return;
    m_LogHooks[callback] =
        Log::AddListener([callback](const LogEntry& entry) { callback(entry.message, entry.stack, entry.type); });
}

}  // namespace noxa
