/*
 * Runs whole launches, from the first start to the hand-over to the game, and then repairs and
 * version checks inside it. `Ship` sets up the installed package and puts the same release on the
 * server, `Publish` adds a newer one, and `Launch` begins a run that goes on as the engine steps.
 * Faults are made by moving or overwriting files in the package, the data folder or the server
 * between those calls, so their order matters. The results show in the preferences, the data
 * folder, the server's requests and the reported points.
 */
#include "engine/assets/bundle_cache.h"
#include "engine/core/hash.h"
#include "engine/core/scope_exit.h"
#include "engine/os/preferences.h"
#include "launcher_test.h"
#include "resources/base/path_sets.h"
#include "support/content.h"
#include "support/unruly_server.h"

namespace noxa::test {
namespace {

using enum GP_CODE;
using testing::Contains, testing::ElementsAre, testing::HasSubstr, testing::IsEmpty, testing::Not;

class Launching : public LauncherTest {
protected:
    // Covers a plain file, a compressed one and a pair of variants, `l64.pak` and `l32.pak`, of
    // which a launch releases just the first.
    Release GameWithFiles(const std::string& resVersion = "1.0.0", const Files& fields = {}) {
        Release game = Game(resVersion, fields);
        game.AddFile("game/plain.txt", {ToBytes("plain")});
        game.AddFile("game/deep/packed.bin", {.content = ToBytes(kPacked), .compressed = true});
        game.AddFile("game/l64.pak", {ToBytes("wide")});
        game.AddFile("game/l32.pak", {ToBytes("narrow")});
        return game;
    }

    /// As an earlier run of version 1.0.0 leaves the preferences.
    static void MarkInstalled() {
        GP_Prefs::SetAppVersion("1.0.0");
        GP_Prefs::SetResVersion("1.0.0");
    }

    // Long and repetitive, so it packs well, and its different ending would reveal output that was
    // cut short. As a member of the base class it is ready when the constructor of `InGame` uses
    // it.
    const std::string kPacked = std::string(100'000, 'z') + "end";
};

class FirstStart : public Launching, public testing::WithParamInterface<Platform> {};
INSTANTIATE_TEST_SUITE_P(, FirstStart, testing::Values(Platform::Android, Platform::Other));

TEST_P(FirstStart, ReleasesThePackageAndHandsOver) {
    Environment::Get().platform = GetParam();
    Ship(GameWithFiles());
    Launch();
    AwaitHandOver();

    EXPECT_EQ(Installed("game/plain.txt"), "plain");
    EXPECT_EQ(Installed("game/deep/packed.bin"), kPacked);
    EXPECT_EQ(Installed("game/l64.pak"), "wide");
    EXPECT_FALSE(IsInstalled("game/l32.pak"));
    EXPECT_EQ(Installed("filelist.json"), package.Read("filelist.json"));
    // Point 1 belongs to a first installation; a later start begins with 6.
    EXPECT_THAT(points, ElementsAre(1, 6, 7, 8, 9, 10, 11, 12, 13, 14, 16, 17, 18, 22));
    // Everything came out of the package, so no file of the release was downloaded.
    EXPECT_THAT(Fetched(), IsEmpty());
    RunLua(R"(
        local launcher = GamePatcher.GP_Launcher.GetInstance()
        assert(launcher.ClientAppVersion == "1.0.0" and launcher.ClientResVersion == "1.0.0")
        assert(GP_Launcher.IsInGame and GP_Launcher.FirstInstallation and not GP_Launcher.SimulateMode)
        assert(GP_Launcher.ChannelId == 1 and GP_Launcher.CurrentVariant == ".eng")
        launcher.ReportPointEvent:AddListener(function(point) heard = point end))");

    // Scripts do not hear a point until `beginUpdateLua` has fired. This one is held back until
    // then and arrives as 20.
    GP_Launcher::Instance().ReportPoint(REPORT_POINT::BeginFixApplication);
    EXPECT_TRUE(Eval("heard").IsNil());
    LaunchState::Get().beginUpdateLua.Fire();
    EXPECT_EQ(Eval<int>("heard"), 20);
}

TEST_F(Launching, ASecondStartReleasesNothingAndGetsOverDamagedCopies) {
    ExpectErrors();
    Ship(GameWithFiles());
    MarkInstalled();
    // Cut off in the middle of a name, as an interrupted write would leave it.
    home.Write("data/version.json", "{\"AppVer");
    home.Write("data/game/launcheri18n.json", "garbage");
    home.Write("data/filelist.json", "garbage");
    GP_Launcher::SetLangsCode("kor");
    Launch();
    AwaitHandOver();

    // The test never put this file into the data folder, so it would be there only if the launch
    // had released the package again.
    EXPECT_FALSE(IsInstalled("game/plain.txt"));
    EXPECT_FALSE(GP_Launcher::FirstInstallation);
    EXPECT_EQ(points.front(), 6);
    EXPECT_TRUE(log.Contains("Load failed! version.json"));
    EXPECT_EQ(Installed("version.json"), package.Read("version.json"));
    EXPECT_EQ(Installed("filelist.json"), package.Read("filelist.json"));
    EXPECT_EQ(GP_Launcher::LangsCode(), "eng");
}

TEST_F(Launching, AReleaseOverOldDownloadsKeepsOnlyThoseThatMatch) {
    const auto game = [&](const char* changed, bool withOld) {
        Release release = Game("1.0.0");
        release.AddFile("res/same", {ToBytes("same"), Delivery::Shipped});
        release.AddFile("res/changed", {ToBytes(changed), Delivery::Shipped});
        if (withOld) release.AddFile("res/old", {ToBytes("old"), Delivery::Shipped});
        return release;
    };
    Publish(game("before", true));
    // Has to be copied before `Ship`, which puts its own 1.0.0 with another list in the same place
    // on the server.
    home.Write("data/filelist.json", server.files.Read("1.0.0/filelist.json"));
    // Each file holds its own name, so `same` fits both lists. The new list has other content for
    // `changed` and no entry for `old`.
    for (const std::string name : {"same", "changed", "old"}) home.Write("data/res/" + name, name);
    Ship(game("after", false));
    Launch();
    AwaitHandOver();

    EXPECT_TRUE(IsInstalled("res/same"));
    EXPECT_FALSE(IsInstalled("res/changed"));
    EXPECT_FALSE(IsInstalled("res/old"));
}

TEST_F(Launching, AFailedReleaseIsNotRecorded) {
    ExpectErrors();
    Ship(GameWithFiles());
    // A list in the data folder does not stand in for the one missing from the package: the prompt
    // below comes all the same.
    home.Write("data/filelist.json", package.Read("filelist.json"));
    std::filesystem::rename(package / "filelist.json", home / "list");
    // A second fault behind the first. Once the list is back, the retry gets further and fails on
    // this file.
    std::filesystem::remove(package / "game/plain.txt");
    Launch();

    AwaitPrompt(Prompt_ReleaseFileFailed);
    std::filesystem::rename(home / "list", package / "filelist.json");
    Answer(Prompt_ReleaseFileFailed, true);
    EXPECT_THAT(AwaitPrompt(Prompt_EnterGameFailed), HasSubstr("its step CleanApplication failed"));
    Answer(Prompt_EnterGameFailed, true);
    AwaitQuit();
    EXPECT_TRUE(log.Contains("Cannot release game/plain.txt"));
    // The version stays empty, so the next start is a first installation again and repeats the
    // release.
    EXPECT_EQ(GP_Prefs::AppVersion(), "");
    EXPECT_THAT(points, Not(Contains(9)));
    EXPECT_THAT(points, Contains(10));  // The steps after a failed one go on while the application closes.
}

TEST_F(Launching, ANewerPackageThatAsksForItReplacesTheDataFolder) {
    Game("1.0.0").Write(home / "data", {});
    MarkInstalled();
    Preferences::SetInt("AllResDone", 1);
    home.Write("data/res/00/stale.chs", "stale");
    home.Write("outside/precious", "precious");
    // A link that leads out of the data folder. Clearing the folder must remove the link and not
    // follow it to `precious`.
    std::filesystem::create_directory_symlink(home / "outside", home / "data/link");
    Ship(GameWithFiles("2.0.0", {{"AppVersion", "2.0.0"}, {"ExchangeBuild", "true"}}));
    GP_Launcher& launcher = Launch();
    AwaitHandOver();

    EXPECT_FALSE(IsInstalled("res/00/stale.chs"));
    EXPECT_TRUE(home.Has("outside/precious"));
    EXPECT_EQ(Installed("game/deep/packed.bin"), kPacked);
    EXPECT_EQ(launcher.ClientVersion()->AppVersion(), "2.0.0");
    EXPECT_EQ(launcher.ClientAppVersion(), "2.0.0");
    EXPECT_EQ(launcher.ClientResVersion(), "2.0.0");
    // `AllResDone` was 1 before, yet the new package needs its resources again: the old mark does
    // not carry over.
    EXPECT_TRUE(launcher.needDownloadResource());
}

TEST_F(Launching, AnUnreachableServerIsAskedAgain) {
    ExpectErrors();
    // Nobody listens at the first address, and the second one loses its `version.json` on the next
    // line, so the round over both mirrors fails.
    Ship(Game("1.0.0", {{"DeployUrls", UnusedUrl() + ";" + server.Url()}}));
    std::filesystem::rename(server.files / "version.json", server.files / "later");
    Launch();
    AwaitPrompt(Prompt_LoadServerVersionFailed);
    std::filesystem::rename(server.files / "later", server.files / "version.json");
    Answer(Prompt_LoadServerVersionFailed, true);
    AwaitHandOver();
}

TEST_F(Launching, AMirrorThatAnswersWithSomethingElseIsPassedOver) {
    ExpectErrors();
    UnrulyServer portal;
    // Answers as a network's sign-in page does, with a successful reply that is not the file asked
    // for.
    portal.Serve("/version.json", {.body = "<html><body>Sign in to use this network</body></html>"});
    Ship(Game("1.0.0", {{"DeployUrls", portal.Url() + ";" + server.Url()}}));
    Publish(Game("1.0.1"));
    Launch();
    AwaitHandOver();
    // The portal knows nothing of 1.0.1, so this version can only have come from the second
    // mirror.
    EXPECT_EQ(GP_Prefs::ResVersion(), "1.0.1");
    EXPECT_TRUE(log.Contains("is not a usable version.json"));
}

TEST_F(Launching, AMirrorThatOnlyAnswersWithSomethingElseIsAskedAgain) {
    ExpectErrors();
    UnrulyServer portal;
    portal.Serve("/version.json", {.body = "<html><body>Sign in to use this network</body></html>"});
    Ship(Game("1.0.0", {{"DeployUrls", portal.Url()}}));
    Launch();
    AwaitPrompt(Prompt_LoadServerVersionFailed);
    // The file needs its signature beside it, so both are served before the retry. They replace
    // the page that the portal gave until now.
    for (const std::string file : {"version.json", "version.json.sig"})
        portal.Serve("/" + file, {.body = server.files.Read(file)});
    Answer(Prompt_LoadServerVersionFailed, true);
    AwaitHandOver();
    EXPECT_FALSE(Application::QuitRequested());
}

TEST_F(Launching, ABuildUnderReviewIsNotUpdated) {
    Ship(Game("1.0.0", {{"SubmitMode", "7"}}));
    Publish(Game("1.0.1", {{"SubmitMode", "7"}}));
    const Bytes downloaded = PackBundle("downloaded", {{"note.txt", "kept"}});
    // Puts a bundle into the cache before the launch, to show below that the launch does not clear
    // it out.
    ASSERT_TRUE(BundleCache::Keep(server.Url("downloaded.bundle"), Crc32(downloaded), downloaded));
    Launch();
    AwaitHandOver();
    // The points 12 to 16 are missing compared with a normal first start, although the server
    // offers 1.0.1.
    EXPECT_THAT(points, ElementsAre(1, 6, 7, 8, 9, 10, 11, 17, 18, 22));
    EXPECT_EQ(GP_Prefs::ResVersion(), "1.0.0");
    EXPECT_TRUE(BundleCache::Find(server.Url("downloaded.bundle"), Crc32(downloaded)));
    EXPECT_EQ(SceneObject::Find("Bar"), nullptr);
}

TEST_F(Launching, AnAlphaTesterFollowsTheServerDownwards) {
    Ship(Game("1.0.5"));
    Publish(Game("1.0.2"));
    // Published last, so this is what the server announces: 1.0.1 for everybody and 1.0.2 for
    // testers. The client's 1.0.5 is above both and still goes down to 1.0.2.
    Publish(Game("1.0.1", {{"AlphaVersion", "1.0.2"}}));
    // The plain word in the preferences does not switch the test on; it has to be set through
    // `SetAlphaTest`.
    Preferences::SetString("ALPHA_TEST", "True");
    EXPECT_FALSE(GP_Prefs::AlphaTest());
    GP_Prefs::SetAlphaTest(true);
    Launch();
    AwaitHandOver();
    EXPECT_EQ(GP_Prefs::ResVersion(), "1.0.2");
}

TEST_F(Launching, TheEditorSimulatesAndStillRaisesThePoints) {
    ExpectErrors();
    Environment::Get().isEditor = true;
    // The editor's files and logs lie in the working folder, which the tests after this one need back.
    const ScopeExit back([folder = std::filesystem::current_path()] { std::filesystem::current_path(folder); });
    std::filesystem::current_path(home.Path());
    GP_Launcher& launcher = Launch();
    // `Launch` returns long before the run is through, so the files are still in time here.
    Game("1.0.0").Write(GP_Define::L().BasePath, {});
    StepUntil(&GP_Launcher::IsInGame);
    EXPECT_THAT(points, ElementsAre(1, 6, 7, 8, 9, 10, 11, 17, 18, 22));
    EXPECT_EQ(launcher.LangsCode(), "chs");
    EXPECT_THAT(server.Requests(), IsEmpty());
}

TEST_F(Launching, APartialBuildWaitsForSpaceAndForItsBaseFilesOnly) {
    ExpectErrors();
    Release game = Game("1.0.0", {{"BuildType", "MicroApp"}});
    game.AddFile("res/01/0001.chs", {ToBytes("base"), Delivery::BaseResource});
    game.AddFile("res/02/0002.chs", {ToBytes("rest"), Delivery::Background});
    Ship(std::move(game));
    // Hides the background file. If the hand-over waited for it, this launch would never get
    // there.
    std::filesystem::rename(server.files / "1.0.0/res/02", server.files / "later");
    Settings::Set("DeviceFreeBytes", "1000");
    Launch();

    // The base file has four bytes, so the space asked for is not just the size of the download.
    EXPECT_THAT(AwaitPrompt(Prompt_NeedMoreStorgeSpace), HasSubstr("50.00MB"));
    // About 95MB, enough for the 50.00MB that the prompt named.
    Settings::Set("DeviceFreeBytes", "100000000");
    Answer(Prompt_NeedMoreStorgeSpace, true);
    AwaitHandOver();
    EXPECT_EQ(Installed("res/01/0001.chs"), "base");
    EXPECT_EQ(Preferences::GetInt("BaseResDone"), 1);
    EXPECT_EQ(Preferences::GetInt("AllResDone"), 0);

    std::filesystem::rename(server.files / "later", server.files / "1.0.0/res/02");
    // 8 is the sum of both files, four bytes each for `base` and `rest`. Point 19 must have been
    // reported as well before the flags are checked.
    StepUntil([&] { return Eval<float>("GP_Launcher.GetDownloadProgress().x") == 8 && points.back() == 19; });
    EXPECT_EQ(Installed("res/02/0002.chs"), "rest");
    EXPECT_EQ(Preferences::GetInt("AllResDone"), 1);
}

TEST_F(Launching, ABaseFileThatNoMirrorHasAsksForARetry) {
    ExpectErrors();
    Release game = Game("1.0.0", {{"BuildType", "MicroApp"}});
    game.AddFile("res/01/0001.chs", {ToBytes("base"), Delivery::BaseResource});
    Ship(std::move(game));
    std::filesystem::rename(server.files / "1.0.0/res/01", server.files / "later");
    Launch();

    AwaitPrompt(Prompt_UpdateResFailed);
    // The player is kept out while a base file is missing, unlike with a background file.
    EXPECT_FALSE(GP_Launcher::IsInGame());
    std::filesystem::rename(server.files / "later", server.files / "1.0.0/res/01");
    Answer(Prompt_UpdateResFailed, true);
    AwaitHandOver();
    EXPECT_EQ(Installed("res/01/0001.chs"), "base");
    EXPECT_EQ(Preferences::GetInt("BaseResDone"), 1);
}

TEST_F(Launching, AnUpdateDuringTheBackgroundDownloadFetchesTheNewVersionsFiles) {
    ExpectErrors();
    UnrulyServer mirror;
    const auto game = [&](const std::string& version, const std::string& mirrors) {
        Release release = Game(version, {{"BuildType", "MicroApp"}, {"ResPatchCDNs", mirrors}});
        release.AddFile("res/01/0001.chs", {ToBytes("base"), Delivery::BaseResource});
        release.AddFile("res/02/0002.chs", {.content = ToBytes("rest " + version), .delivery = Delivery::Background,
                                            .updated = false});
        return release;
    };
    Ship(game("1.0.0", mirror.Url()));
    // Sends two of the four bytes and then holds the connection until `Release` below. The base
    // resources stay incomplete meanwhile, which keeps the launch from handing over.
    mirror.Serve("/1.0.0/res/01/0001.chs", {.body = "base", .stallAfter = 2});
    mirror.Serve("/1.0.1/res/02/0002.chs", {.body = "rest 1.0.1"});
    Launch();
    const auto asked = [&](const std::string& path) {
        return std::ranges::count(mirror.Requests(), path, &UnrulyServer::Request::path) > 0;
    };
    StepUntil([&] { return asked("/1.0.0/res/01/0001.chs"); });
    // Long enough for the download to have saved the file list from its own thread.
    const auto saved = std::chrono::steady_clock::now() + std::chrono::seconds(6);
    // Keeps the engine stepping while the time passes; a plain sleep would stop the launcher too.
    StepUntil([&] { return std::chrono::steady_clock::now() > saved; });

    Publish(game("1.0.1", server.Url()));
    RunLua("GP_Launcher.CheckVersion()");
    // Only before the hand-over does a check update rather than ask for a restart, and no script runs then: the update
    // ends before the base resources can arrive, as the hand-over never meets a running update in the game.
    StepUntil([&] { return log.Count("RunAsync: UpdateApplication <<") == 2; });
    EXPECT_EQ(GP_Prefs::ResVersion(), "1.0.1");
    // Comes after the check of the version, which proves that the update did not wait for the
    // stalled download.
    mirror.Release();
    AwaitHandOver();
    // The content carries its version, so a file fetched by the old list would read `rest 1.0.0`
    // and never end this wait.
    StepUntil([&] { return IsInstalled("res/02/0002.chs") && Installed("res/02/0002.chs") == "rest 1.0.1"; });
    EXPECT_EQ(Installed("res/01/0001.chs"), "base");
}

TEST_F(Launching, ARepairInAPartialBuildHasTheBackgroundDownloadFetchADamagedFileAgain) {
    Release game = Game("1.0.0", {{"BuildType", "MicroApp"}});
    game.AddFile("res/01/0001.chs", {ToBytes("base"), Delivery::BaseResource});
    game.AddFile("res/02/0002.chs", {ToBytes("rest"), Delivery::Background});
    Ship(std::move(game));
    Launch();
    AwaitHandOver();
    // Both files of four bytes have arrived, so the background download has nothing left to do
    // when the damage is done.
    StepUntil([&] { return Eval<float>("GP_Launcher.GetDownloadProgress().x") == 8 && points.back() == 19; });

    home.Write("data/res/02/0002.chs", "damaged");
    RunLua("GP_Launcher.FixApplication()");
    Answer(Prompt_FixApplication, true);
    StepUntil([&] { return log.Contains("RunAsync: OnFixApplication <<"); });
    // A wait of its own, because the repair can end before the background download has brought the
    // file back.
    StepUntil([&] { return Installed("res/02/0002.chs") == "rest"; });
    EXPECT_EQ(Installed("res/01/0001.chs"), "base");
}

TEST_F(Launching, TheSizeQuestionDoesNotPinTheBackgroundDownloadToTheOldList) {
    const auto game = [&](const std::string& version) {
        Release release = Game(version, {{"BuildType", "MicroApp"}, {"ChannelId", "50103"}});
        // The content differs by version, so the check at the end tells which list the download
        // followed.
        release.AddFile("res/01/0001.chs", {ToBytes("base " + version), Delivery::BaseResource});
        return release;
    };
    Ship(game("1.0.0"));
    Publish(game("1.0.1"));
    Settings::Set("DeviceNetwork", "carrier");
    Launch();

    // A no does not quit; the same question comes back and can still be accepted.
    Answer(Prompt_UpdateResEnsure, false);
    EXPECT_THAT(AwaitPrompt(Prompt_UpdateResEnsure), HasSubstr("is 0.02KB"));
    Answer(Prompt_UpdateResEnsure, true);
    AwaitHandOver();
    EXPECT_EQ(Installed("res/01/0001.chs"), "base 1.0.1");
    EXPECT_FALSE(Application::QuitRequested());
}

class InGame : public Launching {
protected:
    InGame() {
        Ship(GameWithFiles());
        Launch();
        AwaitHandOver();
        // The launch releases neither these resources nor `l32.pak`. They are added by hand, or
        // the repair would find them missing and fetch more than the file a test has damaged.
        std::filesystem::copy(package / "res", home / "data/res", std::filesystem::copy_options::recursive);
        home.Write("data/game/l32.pak", "narrow");
    }

    // Looks for the line that ends a repair. It stays in the log, so this can wait for one repair
    // in a test and not for a second.
    void AwaitRepair() {
        StepUntil([&] { return log.Contains("RunAsync: OnFixApplication <<"); });
    }
};

TEST_F(InGame, TheRepairFetchesJustTheDamagedFile) {
    home.Write("data/game/deep/packed.bin", "damaged");
    RunLua("GP_Launcher.FixApplication()");
    Answer(Prompt_FixApplication, false);
    // Two calls in a row lead to one prompt and one repair: a single answer is enough, and the
    // server sees a single request.
    RunLua("GP_Launcher.FixApplication() GP_Launcher.FixApplication()");
    Answer(Prompt_FixApplication, true);
    AwaitRepair();
    EXPECT_EQ(Installed("game/deep/packed.bin"), kPacked);
    EXPECT_THAT(Fetched(), ElementsAre("/1.0.0/game/deep/packed.bin"));
    EXPECT_EQ(points.back(), 22);
}

TEST_F(InGame, TheRepairTakesNoWrongBytes) {
    ExpectErrors();
    home.Write("data/game/plain.txt", "damaged");
    // Five bytes like `plain`, so the length fits and just the content gives it away.
    server.files.Write("1.0.0/game/plain.txt", "wrong");
    RunLua("GP_Launcher.FixApplication()");
    Answer(Prompt_FixApplication, true);
    AwaitPrompt(Prompt_FixApplicationFailed);
    // The rejected download has not replaced the old file, damaged as that is.
    EXPECT_EQ(Installed("game/plain.txt"), "damaged");

    server.files.Write("1.0.0/game/plain.txt", "plain");
    Answer(Prompt_FixApplicationFailed, true);
    AwaitRepair();
    EXPECT_EQ(Installed("game/plain.txt"), "plain");
}

TEST_F(InGame, ANewVersionAsksForARestart) {
    Publish(GameWithFiles("1.0.1"));
    RunLua("GP_Launcher.CheckVersion()");
    Answer(Prompt_RestartToUpdate, true);
    AwaitQuit();
    // In the game the new version is not installed; agreeing just quits, and the recorded version
    // stays for the next start to update.
    EXPECT_EQ(GP_Prefs::ResVersion(), "1.0.0");
}

}  // namespace
}  // namespace noxa::test
