/*
 * Takes a launcher shipped as 1.0.0 to a server that offers application version 2.0.0, and checks
 * which way out each platform takes: installer, store, browser, quitting or playing on. A test
 * describes both releases to `LaunchOutdated`, then answers the prompts, which moves the launch
 * on. What the launcher did is read back from the recorded Java calls, the opened addresses, the
 * terminated processes and the requests that reached `store`. A few tests call `GP_Platform`
 * directly and launch nothing.
 */
#include "engine/os/java/desktop_java.h"
#include "engine/os/shell.h"
#include "launcher/platform/windows_platform.h"
#include "launcher/screen/launcher_ui.h"
#include "launcher_test.h"
#include "support/unruly_server.h"

namespace noxa::test {
namespace {

using enum GP_CODE;
using testing::ElementsAre, testing::HasSubstr;

class ApplicationUpdate : public LauncherTest {
protected:
    /// `package` is the application package that the publisher signs.
    void LaunchOutdated(Platform platform, const Files& clientFields, Files serverFields,
                        const std::pair<std::string, std::string>& package = {}) {
        Environment::Get().platform = platform;
        Ship(Game("1.0.0", clientFields));
        // Overwrites an AppVersion that the caller passes, so the server's 2.0.0 always stands
        // against the shipped 1.0.0.
        serverFields["AppVersion"] = "2.0.0";
        Release next = Game("2.0.0", serverFields);
        if (!package.first.empty()) next.AddApplicationPackage(package.first, ToBytes(package.second));
        Publish(std::move(next));
        Launch();
    }

    // Takes the first recorded call. `at` throws if no activity was started, so the test fails
    // there instead of reading past the end.
    static JavaRef StartedIntent() { return DesktopJava::Get().CallsOf("startActivity").at(0).args.at(0).AsObject(); }
    static std::string AddressOf(const JavaRef& intent) {
        return *intent->Call("getData")->Call("toString").AsString();
    }

    // Plays the mirrors that offer the package. It is separate from the server that holds the
    // releases, so its requests are those for packages alone.
    UnrulyServer store;
};

TEST_F(ApplicationUpdate, AndroidResumesACutDownloadAndStartsTheInstaller) {
    ExpectErrors();
    const std::string apk = std::string(40'000, 'a') + std::string(60'000, 'b');
    // The first mirror stops after 40,000 of the 100,000 bytes, just where the letters change from
    // a to b. A resume at a wrong offset would therefore show in the comparison of the whole file.
    store.Serve("one/noxa.apk", {.body = apk, .cutAfter = 40'000});
    // The second mirror has the right bytes, but under a name that the release does not list, so
    // the first round ends in the prompt.
    store.Serve("two/other.apk", {.body = apk});
    LaunchOutdated(Platform::Android, {},
                   {{"AppPatchCDNs", store.Url("one/noxa.apk") + ";" + store.Url("two/other.apk")}}, {"noxa.apk", apk});
    Answer(Prompt_UpdateAppFailed, true);
    AwaitQuit();

    EXPECT_EQ(home.Read("cache/noxa.apk"), apk);
    // The range starts at 40,000: the part from before the cut outlived the prompt and was not
    // fetched again.
    EXPECT_EQ(store.Requests().back().headers.at("range"), "bytes=40000-");
    EXPECT_EQ(AddressOf(StartedIntent()), "content://com.noxa.game.fileprovider" + home / "cache/noxa.apk");
    EXPECT_EQ(StartedIntent()->Call("getFlags").AsInt(), 0x41);
    // Starting the installer records no new version; the preferences still hold the old one.
    EXPECT_EQ(GP_Prefs::ResVersion(), "1.0.0");
}

TEST_F(ApplicationUpdate, APackageThatIsNotTheSignedOneIsDeletedAndTheNextMirrorAsked) {
    ExpectErrors();
    const std::string apk(50'000, 'a');
    // As long as the genuine package, so the length alone cannot tell the two apart.
    store.Serve("one/noxa.apk", {.body = std::string(50'000, 'x')});
    store.Serve("two/noxa.apk", {.body = apk});
    int installs = 0;
    std::string installed;
    // Copies the file while the installer is being started, so the check covers the bytes that the
    // installer would get and not what lies there later.
    DesktopJava::Get().Define(DesktopJava::kActivityClass).Method("startActivity", [&](JavaObject&, JavaValue) {
        ++installs;
        installed = home.Read("cache/noxa.apk");
    });
    LaunchOutdated(Platform::Android, {},
                   {{"AppPatchCDNs", store.Url("one/noxa.apk") + ";" + store.Url("two/noxa.apk")}}, {"noxa.apk", apk});
    // The refused package ends this round. The second mirror, though sound, comes into play after
    // the player has agreed to try again, so the counter must still be 0 here.
    AwaitPrompt(Prompt_UpdateAppFailed);
    EXPECT_TRUE(log.Contains(store.Url("one/noxa.apk") + " is not the package that the publisher signed"));
    EXPECT_FALSE(home.Has("cache/noxa.apk"));
    EXPECT_EQ(installs, 0);
    Answer(Prompt_UpdateAppFailed, true);
    AwaitQuit();
    EXPECT_EQ(installs, 1);
    EXPECT_EQ(installed, apk);
}

TEST_F(ApplicationUpdate, APackageThatTheSignedListDoesNotNameIsNeverInstalled) {
    ExpectErrors();
    store.Serve("noxa.apk", {.body = "anything"});
    // Without the last argument the release lists no application package, so the download is
    // refused for its name, whatever bytes the mirror holds.
    LaunchOutdated(Platform::Android, {}, {{"AppPatchCDNs", store.Url("noxa.apk")}});
    AwaitPrompt(Prompt_UpdateAppFailed);
    EXPECT_TRUE(log.Contains("does not name the package noxa.apk"));
    EXPECT_THAT(DesktopJava::Get().CallsOf("startActivity"), testing::IsEmpty());
}

TEST_F(ApplicationUpdate, TheLineShowsTheSizesOfADownloadOfLessThanASecond) {
    const std::string apk(100'000, 'a');
    store.Serve("noxa.apk", {.body = apk});
    std::string lineAtInstall;
    DesktopJava::Get().Define(DesktopJava::kActivityClass).Method("startActivity", [&](JavaObject&, JavaValue) {
        lineAtInstall = GP_LauncherUI::ProgressData().Message;
    });
    LaunchOutdated(Platform::Android, {}, {{"AppPatchCDNs", store.Url("noxa.apk")}}, {"noxa.apk", apk});
    AwaitQuit();
    // 100,000 / 1024 is 97.656, which is shown as 97.66KB on both sides of the slash.
    EXPECT_THAT(lineAtInstall, HasSubstr("97.66KB/97.66KB"));
}

TEST_F(ApplicationUpdate, AnOldAndroidGetsAFileAddress) {
    // Android refuses file addresses passed between applications from level 24 on, so 23 is the
    // last level where one works.
    Settings::Set("AndroidSdkLevel", "23");
    EXPECT_TRUE(GP_Platform::Instance().Install("/tmp/a.apk"));
    EXPECT_EQ(AddressOf(StartedIntent()), "file:///tmp/a.apk");
    // Without this class no address can be built, and `Install` reports that by its result, not by
    // an exception.
    DesktopJava::Get().Remove("android.net.Uri");
    EXPECT_FALSE(GP_Platform::Instance().Install("/tmp/a.apk"));
}

TEST_F(ApplicationUpdate, AndroidGoesToTheStoreAndThenFindsNoMirror) {
    ExpectErrors();
    LaunchOutdated(Platform::Android, {{"MarketUrl", "com.shop"}}, {});
    Answer(Prompt_AppVersionTooLow, true);
    EXPECT_TRUE(Application::QuitRequested());
    EXPECT_EQ(AddressOf(StartedIntent()), "market://details?id=com.noxa.game");
    EXPECT_EQ(StartedIntent()->Call("getPackage").AsString(), "com.shop");
    // The launch goes on after the quit request, and the lack of mirrors then fails it.
    AwaitPrompt(Prompt_EnterGameFailed);
}

TEST_F(ApplicationUpdate, TheBrowserRouteOpensTheFirstMirror) {
    LaunchOutdated(Platform::Other, {}, {{"AppPatchCDNs", "http://a/page;http://b"}, {"UpdateAppByBrowser", "True"}});
    Answer(Prompt_AppVersionTooLow, true);
    AwaitQuit();
    EXPECT_THAT(Shell::Get().OpenedAddresses(), ElementsAre("http://a/page"));
}

TEST_F(ApplicationUpdate, WithoutAnyRouteItQuits) {
    LaunchOutdated(Platform::Other, {{"ChannelId", "0"}, {"MarketUrl", "com.shop"}}, {});
    Answer(Prompt_AppVersionTooLow, true);
    AwaitQuit();
}

TEST_F(ApplicationUpdate, AnIPhoneWithOnlyMirrorsPlaysOn) {
    LaunchOutdated(Platform::IPhone, {}, {{"AppPatchCDNs", "http://a/page"}, {"UpdateAppByBrowser", "true"}});
    // Neither the mirrors nor the browser field stops an iPhone: no prompt is answered here, and
    // the launch hands over with the old resources.
    AwaitHandOver();
    EXPECT_EQ(GP_Prefs::ResVersion(), "1.0.0");
    GP_Platform::Instance().JumpToTheMarket("com.noxa.game", "store://app/{0}");
    // The `{0}` has been replaced by the first argument. As this is the sole address, the launch
    // before it opened none.
    EXPECT_THAT(Shell::Get().OpenedAddresses(), ElementsAre("store://app/com.noxa.game"));
}

TEST_F(ApplicationUpdate, AMirrorMustNameAFile) {
    GP_Platform& platform = GP_Platform::Instance();
    // The part after the last separator becomes the file's name in the cache folder. Here it is
    // empty, a dot, and two dots behind a backslash, none of which names a file.
    for (const char* address : {"http://a/", "http://a/.", "http://a/b\\.."}) {
        platform.BaseURLs = {address};
        EXPECT_THROW(platform.DownloadAndInstall().Result(), Error) << address;
    }
}

TEST_F(ApplicationUpdate, WaitsForANetworkAndAsksBeforeUsingTheCarriers) {
    Settings::Set("DeviceNetwork", "none");
    LaunchOutdated(Platform::Android, {}, {{"AppPatchCDNs", store.Url("noxa.apk")}});
    Answer(Prompt_NoNetworkReachable, true);
    Settings::Set("DeviceNetwork", "carrier");
    AwaitPrompt(Prompt_UpdateWitoutWIFI);
    // The question comes before the first byte is asked for.
    EXPECT_THAT(store.Requests(), testing::IsEmpty());
    ExpectErrors();
    Answer(Prompt_UpdateWitoutWIFI, false);
    AwaitQuit();
}

TEST_F(ApplicationUpdate, WindowsClosesTheOthersAndRunsOnlyASignedPackage) {
    ExpectErrors();
    // Stands in for PowerShell: it saves its first argument beside itself as `powershell.script`
    // and succeeds once a file `powershell.works` exists there.
    const std::string shell =
        home.Write("bin/powershell", "#!/bin/sh\nprintf %s \"$1\" > \"$0.script\"\ntest -f \"$0.works\"\n");
    std::filesystem::permissions(shell, std::filesystem::perms::owner_all);
    // The folder goes to the front, so this program is found before an installed one.
    setenv("PATH", (home / "bin:" + getenv("PATH")).c_str(), 1);
    ProcessServices& system = ProcessServices::Get();
    const ProcessInfo self = ProcessInfo::Current();
    // Shares name and executable with the launcher and has to be closed. The next one shares just
    // the name and must be left running.
    system.AddProcess({-2, self.name, self.executable});
    system.AddProcess({-3, self.name, "/elsewhere"});
    system.Sign(home.Write("signed", "genuine"));
    store.Serve("it's.exe", {.body = "spoofed"});
    LaunchOutdated(Platform::Windows, {}, {{"AppPatchCDNs", store.Url("it's.exe")}}, {"it's.exe", "genuine"});

    Answer(Prompt_CloseInstances, true);
    AwaitPrompt(Prompt_UpdateAppFailed);
    EXPECT_THAT(system.Terminated(), ElementsAre(-2));
    // The spoofed download was refused before any script ran.
    EXPECT_FALSE(home.Has("bin/powershell.script"));

    store.Serve("it's.exe", {.body = "genuine"});
    Answer(Prompt_UpdateAppFailed, true);
    AwaitPrompt(Prompt_UpdateAppFailed);  // The script has failed.
    // In a single-quoted PowerShell string a quote is written twice; a lone one would end the path
    // after `it`.
    EXPECT_THAT(home.Read("bin/powershell.script"), HasSubstr("/cache/it''s.exe' '-o"));

    home.Write("bin/powershell.works", "");
    Answer(Prompt_UpdateAppFailed, true);
    // Once the script succeeds the launch carries on to the game instead of quitting.
    AwaitHandOver();
}

}  // namespace
}  // namespace noxa::test
