#include <sys/socket.h>

#include "engine/core/text.h"
#include "engine/gfx/cameras/camera.h"
#include "engine/gfx/device/screen.h"
#include "engine/gui/controls/input_field.h"
#include "engine/gui/text/text.h"
#include "engine/gui/text/text_graphic.h"
#include "engine/os/environment.h"
#include "engine/os/files.h"
#include "engine/os/settings.h"
#include "engine/os/web/web_request.h"
#include "engine/scene/layers.h"
#include "platform/devtools/debug_manager.h"
#include "platform/devtools/remote_debug_install.h"
#include "platform/devtools/remote_debuger.h"
#include "platform/types.h"
#include "support/content.h"
#include "support/loopback.h"
#include "support/programs.h"
#include "support/ui/ui_test.h"

namespace noxa::test {

namespace {

using testing::EndsWith, testing::HasSubstr, testing::Not;

class ConsoleTest : public UiTest {
protected:
    ConsoleTest() {
        RegisterPlatformTypes(TypeRegistry::Get());
        Settings::Set("DeveloperTools", "true");
        Boot();
        console = MakeConsole();
    }

    Ref<DebugManager> MakeConsole() {
        Ref<DebugManager> made =
            Spawn(
                R"({"components": [{"type": "DebugManager", "debugPanel": "#Panel", "scriptInput": "#Input", "scriptOutput": "#Output",
                                            "DebugOutput": "#Output", "StateOutput": "#Output", "remoteDebugID": "#RemoteId"}],
            "children": [{"name": "Panel", "active": false}, {"name": "Input", "components": [{"type": "InputField"}]},
                         {"name": "Output", "components": [{"type": "Text"}]}, {"name": "RemoteId", "components": [{"type": "Text"}]}]})")
                .GetComponent<DebugManager>();
        Step();
        return made;
    }

    bool IsOpen() const { return console->debugPanel->Owner().ActiveSelf(); }

    std::string Enter(const std::string& line) {
        console->scriptInput->SetText(line);
        console->DoLuaScrpt();
        return console->scriptOutput->GetText();
    }

    std::string Fetch(WebRequest request) {
        Await(request.Send());
        return request.Text();
    }

    /// All that the relay has heard, once that holds `part`.
    std::string Heard(std::string_view part) {
        std::string all;
        StepUntil([&] { return text::Contains(all = Fetch(WebRequest::Get(relayUrl + "/heard")), part); });
        return all;
    }

    void Say(const std::string& command) { Fetch(WebRequest::Post(relayUrl + "/say", "B" + command)); }

    Ref<DebugManager> console;
    std::string relayUrl;
};

TEST_F(ConsoleTest, LinesRunWithTheirShortForms) {
    RunLua("function _GM(...) given = select('#', ...) end");
    EXPECT_THAT(Enter("return 1, nil, 'x', nil"),
                EndsWith("Result>>\nRes00>>1\nRes01>>nil\nRes02>>x\nRes03>>nil\n</color>"));
    Enter("@@give.1.2");
    EXPECT_EQ(Eval<int>("given"), 3);
    EXPECT_THAT(Enter("#0'"), HasSubstr("Res00>>未知指令：#0'\n"));
    EXPECT_THAT(Enter("error('x')"), HasSubstr("<color=red>"));
    EXPECT_THAT(Enter("("), HasSubstr("DebugTools"));

    console->ChangeState();
    Step(8);
    EXPECT_THAT(console->StateOutput->GetText(), testing::ContainsRegex("^FPS:[0-9.]{5}\tLua:"));
    RunLua(
        "function _Debug_GetData() return 'data' end; DebugManager.Instance.updateFrame = 0; "
        "DebugManager.Instance:ChangeDebugState()");
    Step();
    EXPECT_EQ(console->DebugOutput->GetText(), "data");
}

TEST_F(ConsoleTest, FourFingersInTheCornersOpenItOnce) {
    const Vector2 screen(Screen::Width(), Screen::Height());
    for (int id = 0; id < 4; ++id) Finger(*this, id).Press(screen * (0.1f + 0.8f * Vector2(id % 2, id / 2)));
    Step(20);
    EXPECT_FALSE(IsOpen());
    Step(65);
    EXPECT_TRUE(IsOpen());
}

TEST_F(ConsoleTest, ARemoteConsoleRunsScriptsMovesFilesAndHidesObjects) {
    const PythonServer relay({SourcePath("tests/platform/relay.py")});
    Settings::Set("RemoteDebugHost", Format("127.0.0.1:{0}", relay.Port()));
    relayUrl = "http://" + Settings::Text("RemoteDebugHost");
    Environment::Get().platform = Platform::Other;
    finger.Tap(KeyCode::Home);
    Step();
    EXPECT_TRUE(IsOpen());
    console->StartRemoteDebug(false, "room");
    Log::Warning("é\n");
    EXPECT_EQ(Heard("Warning"),
              "Croom\n"
              R"(B{"Command":"log","log":"2 Warning \u00E9\n "})");

    Say(R"({"Command":"dostring","script":"return 6 * 7"})");
    Heard(R"({"Command":"scriptreturn","result":"Res00>>42\n"})");

    Say(R"({"Command":"PutFile","myPath":"C:\\Work\\A.txt","lower":"1","url":"/file","path":"/in"})");
    Heard("PutFileDone");
    Say(R"({"url":"/missing"})");
    Heard("could not fetch");
    EXPECT_TRUE(log.TakeError("could not fetch"));
    EXPECT_EQ(home.Read("data/in/a.txt"), "fresh");
    Say(R"({"Command":"openfile","path":"in/a.txt"})");
    EXPECT_THAT(Heard("openfilereturn"), HasSubstr(R"(bin\r\n\r\nfresh\r\n)"));

    Say(R"({"Command":"QueryDirctory","path":"/../escaped"})");
    Say(R"({"Command":"CreateDir","fullpath":"-sibling"})");
    Say(R"({"Command":"QueryDirctory","path":"in"})");
    Heard(R"("currReq":"/in","info":[{"name":"in/a.txt","dir":"0"}])");
    EXPECT_FALSE(home.Has("escaped") || home.Has("data-sibling"));

    const auto id = static_cast<uint32_t>(console->debugPanel->Owner().InstanceId());
    Say(R"({"Command":"QueryScene"})");
    Heard("OnQueryScene");
    Say(Format(R"({{"Command":"OperGameObject","id":{0},"subcommand":"inactive"}})", id));
    Heard(Format(R"("i":{0},"n":"Panel","a":false)", id));
    NoxaRemoteDebuger::Instance().CloseWebSocket();
}

TEST_F(ConsoleTest, AMadeRoomIdHasARandomPartThatTheConsoleShows) {
    const PythonServer relay({SourcePath("tests/platform/relay.py")});
    Settings::Set("RemoteDebugHost", Format("127.0.0.1:{0}", relay.Port()));
    relayUrl = "http://" + Settings::Text("RemoteDebugHost");
    std::vector<std::string> ids;
    for (int start = 0; start < 2; ++start) {
        console->StartRemoteDebug(false);
        const std::string shown = console->remoteDebugID->GetText();
        EXPECT_THAT(shown, testing::MatchesRegex("RemoteID: KD_[0-2][0-9]:[0-5][0-9]:[0-6][0-9]_[0-9a-f]{16}"));
        ids.push_back(shown.substr(10));
        Heard("C" + ids.back());
    }
    EXPECT_NE(ids[0], ids[1]);
    NoxaRemoteDebuger::Instance().CloseWebSocket();
}

TEST_F(ConsoleTest, APackageThatAllowsNoDeveloperToolsOpensNeitherTheConsoleNorALink) {
    EXPECT_THAT(ReadTextFile(SourcePath("sample/settings.json")), HasSubstr(R"("DeveloperTools": "true")"));
    const PythonServer relay({SourcePath("tests/platform/relay.py")});
    relayUrl = Format("http://127.0.0.1:{0}", relay.Port());
    Settings::Set("RemoteDebugHost", relayUrl.substr(7));
    console->Owner().Destroy();
    Settings::Set("DeveloperTools", "false");
    console = MakeConsole();
    auto& starter = SceneObject::Create().AddComponent<NoxaRemoteDebugInstall>();
    starter.hostin = relayUrl.substr(7);
    Step();

    const Vector2 screen(Screen::Width(), Screen::Height());
    for (int id = 0; id < 4; ++id) Finger(*this, id).Press(screen * (0.1f + 0.8f * Vector2(id % 2, id / 2)));
    Step(90);
    EXPECT_FALSE(IsOpen());
    Environment::Get().platform = Platform::Other;
    finger.Tap(KeyCode::Home);
    EXPECT_FALSE(IsOpen());
    console->ShowDebugPanel();
    EXPECT_FALSE(IsOpen());
    EXPECT_TRUE(log.TakeError("The console stays closed"));

    RunLua(Format("Util.StartRemoteDebug('{0}', 'room')", relayUrl.substr(7)));
    console->StartRemoteDebug(false, "room");
    EXPECT_EQ(log.TakeErrors().size(), 2u);
    EXPECT_EQ(NoxaRemoteDebuger::Instance().GetWebSocketState(), WebSocketState::None);
    EXPECT_TRUE(std::ranges::none_of(SceneObject::FindAll<Text>(),
                                     [](const Text* caption) { return caption->GetText().starts_with("State"); }));
    EXPECT_EQ(Fetch(WebRequest::Get(relayUrl + "/heard")), "");
}

TEST_F(ConsoleTest, TheDesktopKeysRunTheScriptsShortcutsAndHideLayers) {
    Environment::Get().platform = Platform::Other;
    Layers::SetName(8, "HUD");
    Layers::SetName(9, "Player");
    MakeUiRoot();
    Camera& interfaceCamera = *SceneObject::Find("UICamera")->GetComponent<Camera>();
    interfaceCamera.cullingMask = LayerMask::Of({"UI"});
    Camera& world = *Spawn(R"({"tag": "MainCamera", "components": [{"type": "Camera"}]})").GetComponent<Camera>();
    world.cullingMask = LayerMask::kEverything;
    RunLua(R"(function TogglePanel(name) toggled = name end
              package.preload.mobdebug = function() return {start = function() debugging = true end} end)");

    finger.Tap(KeyCode::F1);
    finger.Tap(KeyCode::F5);
    EXPECT_EQ(Eval<std::string>("toggled"), "MasterTool");
    EXPECT_TRUE(Eval<bool>("debugging"));

    finger.Tap(KeyCode::F2);
    EXPECT_EQ(interfaceCamera.cullingMask.value, 0);
    finger.Tap(KeyCode::F2);
    EXPECT_EQ(interfaceCamera.cullingMask.value, 1 << 5);

    for (const KeyCode key : {KeyCode::F3, KeyCode::F4, KeyCode::F6}) finger.Tap(key);
    EXPECT_EQ(world.cullingMask.value, ~(1 << 8 | 1 << 9 | 1));
    finger.Tap(KeyCode::F4);
    EXPECT_EQ(world.cullingMask.value, ~(1 << 8 | 1));

    EXPECT_FALSE(IsOpen());
    finger.Tap(KeyCode::Home);
    EXPECT_TRUE(IsOpen());
    finger.Tap(KeyCode::Home);
    EXPECT_FALSE(IsOpen());
}

TEST_F(ConsoleTest, TheStarterPanelLinksWithTheTypedIdAndTriesTheLinkOut) {
    const PythonServer relay({SourcePath("tests/platform/relay.py")});
    relayUrl = Format("http://127.0.0.1:{0}", relay.Port());
    auto& starter = SceneObject::Create().AddComponent<NoxaRemoteDebugInstall>();
    starter.hostin = relayUrl.substr(7);
    starter.hostout = text::Split(UnusedUrl(), '/').at(2);
    Step();
    const auto shown = [] {
        for (const Text* caption : SceneObject::FindAll<Text>()) {
            if (caption->GetText().starts_with("State")) return caption->GetText();
        }
        return std::string();
    };
    const auto button = [](std::string_view label) {
        for (Text* caption : SceneObject::FindAll<Text>()) {
            if (caption->GetText() == label) return Ref<SceneObject>(caption->GetTransform().Parent()->Owner());
        }
        return Ref<SceneObject>();
    };
    EXPECT_EQ(shown(), "State = None");
    for (InputField* field : SceneObject::FindAll<InputField>()) {
        if (field->Owner().Name() != "Input") finger.Click(*field);
    }
    finger.Type("7");
    finger.Click(*button("内网"));
    Heard("C07");
    StepUntil([&] { return shown() == "State = Open"; });

    finger.Click(*button("Log"));
    Heard("This is a log");
    finger.Click(*button("LogException"));
    Heard("Exception Error: This is a LogException");
    EXPECT_TRUE(log.TakeError("This is a LogException"));
    // Its runner gives back what it is given.
    Say(R"({"Command":"dostring","script":"return 1"})");
    Heard(R"({"Command":"scriptreturn","result":"return 1"})");
    NoxaRemoteDebuger::Instance().CloseWebSocket();
}

TEST_F(ConsoleTest, TheSamplesConsoleStandsInItsFirstSceneAndAnswersItsButtons) {
    // Beneath "==== Main ====", which outlives every scene.
    EXPECT_THAT(ReadTextFile(SourcePath("sample/resources/launch.scene")),
                HasSubstr(R"("components": [{"type": "Main"}], "children": [{"template": "DebugConsole"}])"));

    Environment::Get().platform = Platform::Other;
    OpenBundle("console", {{"DebugConsole.template", SourceFiles("sample/resources").at("DebugConsole.template")}});
    SceneObject& sample = Spawn(R"({"template": "DebugConsole@console"})");
    Step();
    const auto part = [&](std::string_view path) { return &sample.GetTransform().Find(path)->Owner(); };
    EXPECT_FALSE(part("Panel")->ActiveSelf());
    finger.Tap(KeyCode::Home);
    EXPECT_TRUE(part("Panel")->ActiveSelf());
    EXPECT_EQ(part("Panel/AlphaTestState")->GetComponent<Text>()->GetText(), "AlphaTest: false");

    finger.Click(*part("Panel/Input"));
    finger.Type("return 6 * 7");
    finger.Click(*part("Panel/Run"));
    EXPECT_THAT(part("Panel/Output")->GetComponent<Text>()->GetText(), HasSubstr("Res00>>42"));
    finger.Click(*part("Panel/Stats"));
    EXPECT_TRUE(part("State")->ActiveSelf());
    finger.Click(*part("Panel/AlphaTest"));
    EXPECT_EQ(part("Panel/AlphaTestState")->GetComponent<Text>()->GetText(), "AlphaTest: true");
    finger.Click(*part("Panel/Close"));
    EXPECT_FALSE(part("Panel")->ActiveSelf());
}

TEST_F(ConsoleTest, WhileTheLinkOpensOnlyTheNewestLinesWaitAfterACountOfTheDroppedOnes) {
    const PythonServer relay({SourcePath("tests/platform/relay.py")});
    Settings::Set("RemoteDebugHost", Format("127.0.0.1:{0}", relay.Port()));
    Settings::Set("RemoteDebugWaitingLines", "2");
    relayUrl = "http://" + Settings::Text("RemoteDebugHost");
    Fetch(WebRequest::Get(relayUrl + "/hold"));
    console->StartRemoteDebug(false, "room");
    for (int line = 1; line <= 5; ++line) Log::Warning(Format("line {0}", line));
    Step(3);
    EXPECT_EQ(NoxaRemoteDebuger::Instance().GetWebSocketState(), WebSocketState::Connecting);

    Fetch(WebRequest::Get(relayUrl + "/release"));
    const std::string heard = Heard("line 5");
    EXPECT_THAT(heard, Not(HasSubstr("line 3")));
    const size_t notice = heard.find("dropped the 3 oldest log lines"), fourth = heard.find("Warning line 4");
    EXPECT_LT(notice, fourth);
    EXPECT_NE(fourth, std::string::npos);
    NoxaRemoteDebuger::Instance().CloseWebSocket();
}

TEST_F(ConsoleTest, ALinkThatGetsNoAnswerGivesUp) {
    Settings::Set("RemoteDebugConnectSeconds", "0.5");
    Settings::Set("RemoteDebugHandshakeSeconds", "0.5");
    // One takes the connection and never answers; the other's queue is full, so that the connection is never made.
    const LoopbackSocket silent = LoopbackSocket::Listening();
    const LoopbackSocket full = LoopbackSocket::Listening();
    ASSERT_EQ(listen(full.Descriptor(), 0), 0);
    const LoopbackSocket waiting = LoopbackSocket::ConnectedTo(full.Port());
    for (const auto& [port, stage] : {std::pair{silent.Port(), "opening"}, std::pair{full.Port(), "connecting"}}) {
        SCOPED_TRACE(stage);
        Settings::Set("RemoteDebugHost", Format("127.0.0.1:{0}", port));
        console->StartRemoteDebug(false, "room");
        StepUntil([&] { return log.TakeError(Format("timed out while {0}", stage)); });
        EXPECT_EQ(NoxaRemoteDebuger::Instance().GetWebSocketState(), WebSocketState::Aborted);
    }
}

TEST_F(ConsoleTest, ALinkThatCannotConnectSaysSo) {
    RunLua(Format("Util.StartRemoteDebug('{0}', 'room')", text::Split(UnusedUrl(), '/').at(2)));
    StepUntil([&] { return log.TakeError("The link to ws://"); });
    EXPECT_EQ(NoxaRemoteDebuger::Instance().GetWebSocketState(), WebSocketState::Aborted);
}

}  // namespace

}  // namespace noxa::test
