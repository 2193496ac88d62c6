#include <regex>

#include "engine/assets/scene_loader.h"
#include "engine/core/time.h"
#include "engine/scene/scene.h"
#include "launcher/launcher_test.h"
#include "platform/devtools/debug_manager.h"
#include "platform/reports/crash_reporter.h"
#include "platform/reports/crash_service.h"
#include "platform/types.h"
#include "support/unruly_server.h"

namespace noxa::test {

namespace {

using testing::ElementsAre;

/// The sample's first scene, launching against a report server that fails to order.
class FunnelLaunch : public LauncherTest {
protected:
    FunnelLaunch() {
        RegisterPlatformTypes(TypeRegistry::Get());
        ExpectErrors();
        reports.Serve("funnel", {.status = 500});
        Ship(Game("1.0.0", {{"ReportUrl", reports.Url("funnel")}}));
        InstallResources(SourceFiles("sample/resources"));
        Settings::Set("Scenes", "launch");
    }

    /// Steps until the condition holds, noting the clock as each post is seen.
    void StepWatching(const std::function<bool()>& condition) {
        StepUntil([&] {
            while (arrivals.size() < reports.Requests().size()) arrivals.push_back(Time::RealTime());
            return condition();
        });
    }
    void AwaitPosts(size_t count) {
        StepWatching([&] { return arrivals.size() >= count; });
    }

    static int EventOf(const UnrulyServer::Request& post) {
        std::smatch found;
        return std::regex_search(post.body, found, std::regex("&event=([0-9]+)&")) ? std::stoi(found[1]) : -1;
    }

    UnrulyServer reports;
    std::vector<float> arrivals;
};

TEST_F(FunnelLaunch, EveryStepIsPostedOnceAndInOrderThroughFailuresAndASecondPass) {
    SceneLoader::LoadNow("launch");
    AwaitPosts(2);
    reports.Serve("funnel", {});
    StepWatching([&] { return EventOf(reports.Requests().back()) == 1042; });
    EXPECT_TRUE(Scenes::Find("login"));
    // The scene's crash reporter has started the service, and its console is there for the whole run.
    EXPECT_TRUE(DebugManager::Instance());
    ASSERT_TRUE(CrashReporter::Instance());
    EXPECT_EQ(CrashService::Get().GetConfiguration().value().appId, "noxa-sample-android");

    // The client's version is loaded again while the server fails: the reporter starts once more.
    reports.Serve("funnel", {.status = 500});
    const size_t beforeSecondPass = reports.Requests().size();
    for (const REPORT_POINT point : {REPORT_POINT::BeginLoadClientVersion, REPORT_POINT::EndLoadClientVersion})
        GP_Launcher::Instance().ReportPointEvent.Fire(point, 0);
    AwaitPosts(beforeSecondPass + 2);
    reports.Serve("funnel", {});
    StepUntil([&] { return EventOf(reports.Requests().back()) == 1024; });
    Step(30);

    const auto posts = reports.Requests();
    // The first event failed twice, and was posted again as it was, never sooner than a second after each failure.
    // How much later depends on the machine's load, so only the pause's floor is held to.
    EXPECT_EQ(posts[0].body, posts[1].body);
    EXPECT_EQ(posts[1].body, posts[2].body);
    for (size_t retry : {1, 2}) EXPECT_GE(arrivals[retry] - arrivals[retry - 1], 1.f);
    EXPECT_THAT(posts[0].body, testing::ContainsRegex("^appid=1002&did=.*&plat=2&.*&channel=1&ASTC=(True|False)&"));

    std::vector<int> events;
    for (size_t i = 0; i < posts.size(); ++i) {
        if (i == 0 || posts[i].body != posts[i - 1].body) events.push_back(EventOf(posts[i]));
    }
    EXPECT_THAT(events, ElementsAre(101, 102, 10, 1023, 1024, 1025, 1026, 1027, 1028, 1029, 1030, 103, 104, 1041, 1042,
                                    1023, 1024));
    EXPECT_EQ(posts.size(), events.size() + 4);
}

TEST_F(FunnelLaunch, TheSettingReportUrlOverrulesTheVersionFiles) {
    reports.Serve("deployed", {});
    Settings::Set("ReportUrl", reports.Url("deployed"));
    SceneLoader::LoadNow("launch");
    AwaitPosts(3);
    for (const auto& post : reports.Requests()) EXPECT_EQ(post.path, "/deployed");
}

}  // namespace

}  // namespace noxa::test
