#include "engine/os/files.h"
#include "framework/facade/facade.h"
#include "launcher/screen/launcher_ui.h"
#include "launcher_test.h"
#include "support/pixel_test.h"
#include "support/unruly_server.h"

namespace noxa::test {
namespace {

using enum GP_CODE;
using testing::HasSubstr, testing::Not;

class LauncherScreen : public LauncherTest {
protected:
    /// The sample's screen, with other channel variants.
    void ShipWithVariants(const std::string& variants, const Files& fields = {}, const Bytes& video = {}) {
        Files files = SourceFiles("sample/bundles/launcher");
        std::string& panel = files["LauncherPanel.template"];
        panel.insert(panel.find("{\"channelId\""), variants + ",");
        Release game = Game("1.0.0", fields);
        AddBundle(game, "launcher", files);
        game.AddFile("game/intro.mp4", {video});
        Ship(std::move(game));
    }

    GP_LauncherUI& Start() {
        Launch();
        AwaitHandOver();
        return *GP_LauncherUI::Instance();
    }
};

TEST_F(LauncherScreen, ShowsTheBackgroundBothVersionsAndAGrowingBar) {
    OpenScreen(1280, 720);
    UnrulyServer slow;
    Ship(Game("1.0.0"));
    Release next = Game("1.0.1", {{"ResPatchCDNs", slow.Url() + ";" + server.Url()}});
    const std::string big(1'000'000, 'b');
    next.AddFile("game/big", {ToBytes(big)});
    Publish(std::move(next));
    for (const std::string list : {"filelist.json", "filelist.json.sig", "filelist.sha256", "filelist.sha256.sig"}) {
        slow.Serve("1.0.1/" + list, {.body = server.files.Read("1.0.1/" + list)});
    }
    slow.Serve("1.0.1/game/big", {.body = big, .stallAfter = 600'000});
    Launch();

    StepUntil([] { return GP_LauncherUI::Instance() && GP_LauncherUI::Instance()->LaunchProgress.Background->GetSprite() &&
                          GP_LauncherUI::ProgressData().X == 600'000; });
    Step(2, 1.0);
    GP_LauncherUI& screen = *GP_LauncherUI::Instance();
    StepUntil([] { return PixelAt(905, 720 - 372).r > 240; });  // The sun.
    KeepScreenshot("launcher_downloading");
    EXPECT_EQ(screen.AppVersion->GetText(), "Installed  1.0.0");
    EXPECT_EQ(screen.ResVersion->GetText(), "Latest  1.0.1");
    EXPECT_THAT(screen.LaunchProgress.Message->GetText(), HasSubstr("Downloading the update  585.94KB/976.56KB"));
    EXPECT_THAT(PixelAt(700, 62), IsColor(255, 196, 107));
    EXPECT_THAT(PixelAt(750, 62), Not(IsColor(255, 196, 107)));

    GP_LauncherUI::ShowMessageBox(Prompt_UpdateResFailed);
    Step(2);
    KeepScreenshot("launcher_prompt");
    EXPECT_THAT(PixelAt(690, 262), IsColor(255, 196, 107));
    slow.Release();
    AwaitHandOver();
}

TEST_F(LauncherScreen, APromptBeforeAnyContentCanBeAnswered) {
    ExpectErrors();
    OpenScreen(640, 360);
    Ship(Game("1.0.0"));
    std::filesystem::rename(package / "version.json", home / "later");
    Launch();
    AwaitPrompt(Prompt_LoadClientVersionFailed);
    Step();
    KeepScreenshot("launcher_built_in_box");
    EXPECT_EQ(SceneObject::Find("Button1"), nullptr);

    std::filesystem::rename(home / "later", package / "version.json");
    Answer(Prompt_LoadClientVersionFailed, true);
    AwaitHandOver();
    EXPECT_EQ(SceneObject::Find("BuiltInMessageBox"), nullptr);
}

TEST_F(LauncherScreen, OneClickAnswersEveryQuestionAndOtherCodesAskNothing) {
    Settings::Set("DeviceLanguage", "zh_CN");
    Ship(Game("1.0.0"));
    GP_LauncherUI& screen = Start();
    for (const int code : {0, 20000, 20050, 29999, 30000, 100000}) {
        EXPECT_TRUE(GP_LauncherUI::DisplayError(static_cast<GP_CODE>(code)).Result()) << code;
    }
    EXPECT_EQ(GP_LauncherUI::ProgressData().MessageFormat, "正在更新…");

    const auto first = GP_LauncherUI::ShowMessageBox(Prompt_NoNetworkReachable);
    const auto second = GP_LauncherUI::ShowMessageBox(Prompt_UpdateResFailed);
    AwaitPrompt(Prompt_UpdateResFailed);
    EXPECT_EQ(screen.MessageBox.ButtonLabel1->GetText(), "退出游戏");
    EXPECT_EQ(screen.MessageBox.ButtonLabel2->GetText(), "更新");
    Answer(Prompt_UpdateResFailed, false);
    EXPECT_FALSE(Await(first));
    EXPECT_FALSE(Await(second));
    EXPECT_FALSE(screen.MessageBox.Root->ActiveSelf());
}

TEST_F(LauncherScreen, TheFrameworkAndTheScriptsTakeItOver) {
    Ship(Game("1.0.0", {{"LoadingTips", "Rest at fires;Rest at fires"}}));
    Start();
    Await(GP_Launcher::Instance().CreateLauncherUI());  // Only a later screen knows the server's tips.
    GP_LauncherUI& screen = *GP_LauncherUI::Instance();
    Step();
    EXPECT_EQ(screen.LaunchProgress.Tips->GetText(), "Rest at fires");

    AppFacade::Instance().SendMessageCommand("ShowMessage", "Loading ");
    AppFacade::Instance().SendMessageCommand("ChangeProgress", 0.5);
    LoaderSettings::Get().OnUpdateDebugInfoEvent.Connect([](std::string& info) { info += "line"; });
    RunLua("GP_Launcher.ShowDebugInfo(true) GP_Launcher.ShowDebugInfo(true)");
    Step(2);
    EXPECT_EQ(screen.LaunchProgress.Message->GetText(), "Loading 50.0%");
    EXPECT_EQ(screen.LaunchProgress.Slider->GetValue(), 0.5f);
    EXPECT_EQ(screen.DebugOutput->GetText(), "line");

    RunLua("GP_Launcher.HideProgressUI()");
    EXPECT_FALSE(screen.LaunchProgress.Root->ActiveSelf());
}

TEST_F(LauncherScreen, AChannelsVideoIsReadyAtTheHandOver) {
    Output({"ffmpeg", "-v", "error", "-f", "lavfi", "-i", "color=red:size=32x32:duration=20:rate=5", home / "intro.mp4"});
    ShipWithVariants(R"({"channelId": "0"}, {"channelId": "30800", "videoName": "intro.mp4"})", {{"ChannelId", "30650"}},
                     ReadFile(home / "intro.mp4"));
    VideoPlayer& player = *Start().VideoPlayer;
    EXPECT_TRUE(player.IsPrepared());
    RunLua("GP_Launcher.MuteVideo(true) GP_Launcher.PlayVideo(true)");
    StepUntil([&] { return player.IsPlaying(); });
    EXPECT_TRUE(player.GetAudioMute(0));
    RunLua("GP_Launcher.PlayVideo(false)");
    EXPECT_FALSE(player.Owner().ActiveSelf());

    std::filesystem::copy(home / "intro.mp4", home / "data/game/luanchercg_0.mp4");
    Await(GP_Launcher::Instance().PreloadLaunchVideo());
    EXPECT_FALSE(GP_LauncherUI::Instance()->LaunchProgress.Background->Enabled());
}

TEST_F(LauncherScreen, ABrokenVideoDoesNotHoldUpTheHandOver) {
    ShipWithVariants(R"({"channelId": "0", "videoName": "intro.mp4"})", {{"ChannelId", "77"}}, ToBytes("no video"));
    EXPECT_FALSE(Start().VideoPlayer->IsPrepared());
    EXPECT_TRUE(log.TakeError("intro.mp4"));
}

}  // namespace
}  // namespace noxa::test
