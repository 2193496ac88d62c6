#pragma once

#include "engine/reflect/value.h"
#include "engine/scene/component.h"
#include "launcher/report_point.h"

namespace noxa {

/// Reports the steps of the start-up to the version file's "ReportUrl": one form POST for each event, in order, each
/// repeated every second until it succeeds. Events wait until the address is known, and are dropped if there is none.
class NoxaReportOper final : public Component {
public:
    static void Describe(TypeBuilder<NoxaReportOper>& type);

    /// The first that was created, or null.
    static NoxaReportOper* Instance();

    static void ReportFunnelData(int eventID, std::string eventName, std::string other1 = {}, std::string other2 = {});
    /// A field of every later POST; nil removes it.
    static void SetFunnelPostData(const std::string& key, const Value& value);
    static bool ISSupportASTC();

    /// Content connects it to the launcher's `ReportPointEvent`.
    void OnReportPoint(REPORT_POINT type, float fvalue);
    void Init(std::string reportUrl, const std::string& channelId);

    int appID = 1002;

private:
    void OnCreate() override;
    bool IsSwitchedOff() const { return m_Inited && m_ReportUrl.empty(); }
    void ReportUpdateProgress(float share);
    void SetDeviceFields(const std::string& channelId) const;
    Routine SendEvents();

    bool m_Inited = false;
    std::string m_ReportUrl;
    float m_CurUpdateResPer = -1;  // The highest tenth that has been reported.
    Routine m_Sending;
};

}  // namespace noxa
