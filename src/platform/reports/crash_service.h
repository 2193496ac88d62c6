#pragma once

#include <deque>
#include <mutex>

#include "framework/seams/platform_links.h"

namespace noxa {

/// The crash-report service in its local form: it keeps its configuration and the latest reports, and sends nothing.
class CrashService final : public ICrashReports {
public:
    struct Configuration {
        bool debugMode = false;
        std::string channel;
        std::string version;
        std::string user;
        int delay = 0;
        LogType autoReportLevel = LogType::Exception;
        std::string deviceId;
        std::string deviceModel;
        std::string appId;
    };
    struct Report {
        std::string name;
        std::string message;
        std::string stack;
    };

    /// The one that fills the framework's seam.
    static CrashService& Get();

    ~CrashService() override;

    /// From now on each log entry of the configured level becomes a report.
    void Start(Configuration configuration);
    /// None until it is started.
    const std::optional<Configuration>& GetConfiguration() const { return m_Configuration; }
    std::deque<Report> Reports() const;

    void ReportException(const std::string& name, const std::string& message, const std::string& stack) override;
    void RegisterLogCallBack(LogCallBack callback) override;

private:
    std::optional<Configuration> m_Configuration;
    Log::ListenerId m_ExceptionHandler = Log::ListenerId::None;
    std::map<LogCallBack, Log::ListenerId> m_LogHooks;
    mutable std::mutex m_Mutex;  // Reports come from any thread.
    std::deque<Report> m_Reports;
};

}  // namespace noxa
