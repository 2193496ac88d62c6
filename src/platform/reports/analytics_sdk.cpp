#include "platform/reports/analytics_sdk.h"

#include "engine/core/log.h"
#include "engine/os/java/desktop_java.h"
#include "engine/reflect/type_builder.h"

namespace noxa {

namespace {

constexpr std::string_view kTrackerClass = "com.example.analytics.Tracker";

struct StartedTracker {
    JavaRef androidCLS;
};

JavaObject& Tracker() {
    const JavaRef& tracker = Service<StartedTracker>().androidCLS;
    if (!tracker) throw Error("AnalyticsSDK.Init has not been called");
    return *tracker;
}

}  // namespace

void AnalyticsSDK::Describe(TypeBuilder<AnalyticsSDK>& type) {
    type.Static("Init", &Init, Scripted).Static("OnEnter", &OnEnter, Scripted).Static("SetEvent", &SetEvent, Scripted);
}

void AnalyticsSDK::DefineDesktopStandIn() {
    JavaClass& tracker = DesktopJava::Get().Define(kTrackerClass);
    DesktopJava::Get().AddMask([](DesktopJava::Call& call) {
        if (call.className == kTrackerClass && call.method == "initTracker" && call.args.size() > 1)
            call.args[1] = "***";
    });
    tracker.Static("initTracker", [](JavaValue, std::string, std::string) {});
    for (const char* method : {"registerAccount", "loginSucceeded", "setEvent"})
        tracker.Static(method, [](std::string) {});
}

void AnalyticsSDK::Init(std::string appKey, std::string channelID) {
    Log::Error("Analytics Init *** ,chennel={0}", channelID);
    const JavaValue context = Java::CurrentActivity()->Call("getApplicationContext");
    Service<StartedTracker>().androidCLS = Java::Class(kTrackerClass);
    Tracker().CallStatic("initTracker", {context, appKey, channelID});
}

void AnalyticsSDK::OnEnter(std::string id, bool isNew) {
    Log::Error("Analytics OnEnter {0}", id);
    if (isNew) Tracker().CallStatic("registerAccount", {id});
    Tracker().CallStatic("loginSucceeded", {id});
}

void AnalyticsSDK::SetEvent(std::string eventName) {
    Tracker().CallStatic("setEvent", {eventName});
}

}  // namespace noxa
