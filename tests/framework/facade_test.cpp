/*
 * Checks the message facade with listeners and a command that write what they receive into one
 * shared list. A message goes to its command if one is registered and otherwise to the subscribed
 * views, so the order of that list shows the order of delivery. Further tests cover the managers
 * registered by name, the text that AppView keeps, and the lifetime of a singleton.
 */
#include "framework/facade/app_view.h"
#include "framework/startup/singleton.h"
#include "framework/startup/start_up_command.h"
#include "support/framework/framework_test.h"

namespace noxa::test {
namespace {

using testing::ElementsAre;

// Outlives the single test, so whoever compares it has to clear it first; Send() does so.
std::vector<std::string> heard;

struct Listener final : View {
    void OnMessage(const IMessage& message) override {
        heard.push_back(Format("{0} {1} {2}", Name(), message.Name(), message.Body().ToString()));
        // The reaction is taken out before it runs, so a message it sends back to this listener
        // cannot start it again.
        if (const auto reaction = std::exchange(reactOnce, {})) reaction();
    }

    std::function<void()> reactOnce;
};

struct Command final : ControllerCommand {
    void Execute(const IMessage& message) override { heard.push_back("command " + message.Name()); }
};

class FacadeTest : public FrameworkTest {
protected:
    static Listener& Subscribe(const std::string& name, const MessageNames& messages) {
        auto& listener = SceneObject::Create(name).AddComponent<Listener>();
        View::RegisterMessage(listener, messages);
        return listener;
    }

    // Clears the list before sending, so it must not be called from within a reaction: the entries
    // of the outer message would be lost. Reactions use the facade directly.
    std::vector<std::string> Send(const std::string& name, int body = 1) {
        heard.clear();
        facade.SendMessageCommand(name, body);
        return heard;
    }

    AppFacade& facade = AppFacade::Instance();
};

TEST_F(FacadeTest, ViewsHearInTheOrderOfTheirFirstSubscriptionUnlessThereIsACommand) {
    // "early" comes first because its place dates from its subscription to "Other", not from the
    // later one to "Ping". Naming a message twice still delivers it once.
    Listener& early = Subscribe("early", {"Other"});
    Listener& twice = Subscribe("twice", {"Ping", "Ping"});
    View::RegisterMessage(early, {"Ping", "Ping"});
    EXPECT_THAT(Send("Ping"), ElementsAre("early Ping 1", "twice Ping 1"));

    facade.RegisterCommand("Ping", CommandOf<Command>);
    EXPECT_THAT(Send("Ping"), ElementsAre("command Ping"));

    facade.RemoveCommand("Ping");
    // One removal silences "early" but not "twice". A view's first subscription keeps a repeated
    // name, so one "Ping" is left over, while a later subscription skips names that the view
    // already has.
    View::RemoveMessage(early, {"Ping"});
    View::RemoveMessage(twice, {"Ping"});
    EXPECT_THAT(Send("Ping"), ElementsAre("twice Ping 1"));
}

TEST_F(FacadeTest, AViewMaySendAndDestroyWhileOthersWaitForTheirTurn) {
    Listener& first = Subscribe("first", {"Outer"});
    Listener& doomed = Subscribe("doomed", {"Outer"});
    Subscribe("last", {"Outer", "Inner"});
    // "Inner" is delivered in full inside the handling of "Outer", so "last" hears it first. The
    // destroyed view is skipped although it was still waiting for its turn.
    first.reactOnce = [&] {
        doomed.Owner().DestroyImmediate();
        facade.SendMessageCommand("Inner", 2);
    };
    EXPECT_THAT(Send("Outer"), ElementsAre("first Outer 1", "last Inner 2", "last Outer 1"));
    Step();
    EXPECT_THAT(Send("Outer"), ElementsAre("first Outer 1", "last Outer 1"));
}

TEST_F(FacadeTest, AManagersNameStaysTakenUntilItIsRemoved) {
    SceneObject::Create("GameManager");
    const Ref<ThreadManager> manager = facade.AddManager<ThreadManager>("Threads");
    EXPECT_EQ(facade.AddManager<ThreadManager>("Threads"), manager);

    // Once the component is destroyed its name yields null, yet it cannot be used again until
    // RemoveManager() frees it.
    manager->DestroyImmediate();
    EXPECT_EQ(facade.GetManager<ThreadManager>("Threads"), nullptr);
    EXPECT_FALSE(facade.AddManager<ThreadManager>("Threads"));

    facade.RemoveManager("Threads");
    EXPECT_TRUE(facade.AddManager<ThreadManager>("Threads"));
}

TEST_F(FacadeTest, TheAppViewKeepsTheLatestTextThatAScriptSent) {
    Boot();
    // The second message has no body, and the text stays as it was.
    RunLua("LuaHelper.SendMessageCommand('UpdateDownload', 'half'); LuaHelper.SendMessageCommand('ShowMessage')");
    EXPECT_EQ(SceneObject::FindAny<AppView>()->message, "half");
}

TEST_F(FacadeTest, ASingletonIsInitialisedOncePerInstance) {
    struct Styles : Singleton<Styles> {
        // Instance() must already return this object while Init() runs; otherwise the call would
        // try to create another one.
        void Init() override { heard.emplace_back(&Instance() == this ? "init" : "another"); }
        void UnInit() override { heard.emplace_back("uninit"); }
    };
    heard.clear();
    // With no instance there is nothing to destroy, so this must not add an "uninit" ahead of
    // "init".
    Styles::DestroyInstance();
    Styles::Instance();
    Styles::GetInstance();
    Styles::DestroyInstance();
    EXPECT_FALSE(Styles::HasInstance());
    EXPECT_THAT(heard, ElementsAre("init", "uninit"));
}

}  // namespace
}  // namespace noxa::test
