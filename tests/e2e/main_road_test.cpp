#include <gmock/gmock.h>

#include "engine/core/error.h"
#include "engine/core/format.h"
#include "engine/core/hash.h"
#include "engine/core/json.h"
#include "engine/core/text.h"
#include "engine/gfx/resources/picture.h"
#include "engine/os/files.h"
#include "engine/os/paths.h"
#include "framework/data/file_package.h"
#include "support/folders.h"
#include "support/programs.h"

namespace noxa::test {
namespace {

using namespace std::chrono_literals;
using testing::AllOf, testing::ElementsAre, testing::Gt, testing::HasSubstr, testing::Not;

/// What the sample's scripts print, from a script and a table that the update changes.
constexpr const char* kOldNews = "News of the Sunset edition: Welcome to the valley";
constexpr const char* kNewNews = "News of the Moonrise edition: Night falls";

/// The client, running without a window until this is destroyed, which kills it.
class Client {
public:
    Client(const std::string& build, const TempFolder& home, const std::string& server,
           const std::string& input = "/dev/null")
        : m_Process(Supervised({ProgramPath("noxa"), "--headless", "--size", "160x90", "--input", input, "--package",
                                SourcePath("build/sample/" + build), "--home", home.Path(), "--set",
                                "DeployUrls=" + server})) {}

    /// Reads the log up to a line that holds one of the texts, and returns all that it has read.
    const std::string& RunUntil(std::string_view text, std::string_view orText = "News of") {
        while (const auto line = m_Process.ReadLine(kProgramTimeout)) {
            m_Log += *line + "\n";
            if (text::Contains(*line, text) || text::Contains(*line, orText)) return m_Log;
        }
        throw Error("The client ended early:\n" + m_Log + m_Process.Wait().errors);
    }

    const std::string& RunUntilScripts() { return RunUntil("News of"); }

private:
    ChildProcess m_Process;
    std::string m_Log;
};

class MainRoad : public testing::Test {
protected:
    /// The data folder without its logs. The database and the script package count by what they hold.
    static std::map<std::string, std::string> Snapshot(const TempFolder& folder) {
        std::map<std::string, std::string> files;
        for (const std::string& path : FindFiles(folder / "data", "*", SearchDepth::AllFolders)) {
            const std::string name = path.substr(folder.Path().size());
            if (name.ends_with(".pak")) {
                FilePackage scripts(path, FileAccess::Read);
                scripts.Traverse([&](const auto& entry) {
                    files[name + "/" + entry._id] = AsText(*scripts.ReadFile(entry._id));
                    return false;
                });
            } else if (name.ends_with("dbconfig.txt")) {
                files[name] = Output({"sqlite3", path, ".dump"});
            } else if (!name.ends_with(".log")) {
                files[name] = StableHash128(AsText(ReadFile(path)));
            }
        }
        return files;
    }

    Json Preference(std::string_view key) const { return Json::Parse(home.Read("prefs.json"))[key]; }

    TempFolder home;
    ChildProcess contentServer{Supervised(
        {"/usr/bin/python3", SourcePath("tools/servers/content_server.py"), SourcePath("build/sample/server")})};
    const std::string server = contentServer.ReadLine(kProgramTimeout).value();
};

TEST_F(MainRoad, InstallsTheSampleUpdatesItAndHandsOverToItsScripts) {
    const std::string offline = Client("package", home, "").RunUntilScripts();
    EXPECT_THAT(offline, HasSubstr("CleanApplication >>"));
    EXPECT_THAT(offline, HasSubstr(kOldNews));

    const std::string updating = Client("package", home, server).RunUntilScripts();
    EXPECT_THAT(updating, Not(HasSubstr("CleanApplication >>")));
    EXPECT_THAT(updating, HasSubstr("Updating Res... 1.0.0 -> 1.0.1"));
    EXPECT_THAT(updating, HasSubstr(kNewNews));

    const std::string current = Client("package", home, server).RunUntilScripts();
    EXPECT_THAT(current, Not(HasSubstr("Updating Res")));
    EXPECT_THAT(current, HasSubstr(kNewNews));
}

TEST_F(MainRoad, APlayerLogsInEntersTheMeadowAndMeetsTheServersVillagers) {
    ChildProcess gameServer(Supervised(
        {"/usr/bin/python3", SourcePath("tools/servers/game_server.py"), SourcePath("sample/settings.json")}));
    setenv("NOXA_GAME_PORT", gameServer.ReadLine(kProgramTimeout).value().c_str(), 1);
    // However long the loads take: "Log in", then the place of both "Create" and "Enter the game", over and over.
    std::string clicks;
    for (int frame = 10; frame < 20000; frame += 10)
        clicks += Format("{0} click 80 20\n{1} click 127 36\n", frame, frame + 5);

    Client client("package", home, server, home.Write("input.txt", clicks));
    const size_t before = client.RunUntilScripts().size();
    EXPECT_THAT(client.RunUntil("Mira appears", "[error]").substr(before), Not(HasSubstr("[error]")));
    EXPECT_THAT(gameServer.ReadLine(kProgramTimeout).value(), testing::StartsWith("login "));
}

/// The sample's tour, played from its replay file for `frames` frames, with the game server that it talks to.
class Tour : public MainRoad {
protected:
    Tour() { setenv("NOXA_GAME_PORT", gameServer.ReadLine(kProgramTimeout).value().c_str(), 1); }

    ProgramCall Play(const TempFolder& folder, int frames) const {
        return Supervised({ProgramPath("noxa"), "--headless", "--size", "640x360", "--input",
                           SourcePath("tests/e2e/tour.txt"), "--frames", std::to_string(frames), "--screenshot",
                           folder / "tour.png", "--package", SourcePath("build/sample/package"), "--home",
                           folder.Path(), "--set", "DeployUrls=" + server});
    }

    ChildProcess gameServer{Supervised(
        {"/usr/bin/python3", SourcePath("tools/servers/game_server.py"), SourcePath("sample/settings.json")})};
};

TEST_F(Tour, GoesFromTheUpdateThroughTheMeadowAndItsPanelsWithoutAnErrorLine) {
    const ProgramResult tour = ChildProcess(Play(home, 1250)).Wait(kProgramTimeout);
    ASSERT_EQ(tour.status, 0) << tour.output << tour.errors;

    // The two that the client always writes at that level, and the funnel reporter's word that the sample names no
    // report server.
    std::vector<std::string> errors;
    for (const std::string& line : text::Lines(tour.output)) {
        if (line.starts_with("[error]")) errors.push_back(line);
    }
    EXPECT_THAT(errors,
                ElementsAre("[error] NoxaReportOper>>Init>> ReportUrl is null or empty!!!",
                            "[error] UpdateLocalDB success!", "[error] Start-->InitGame,REPORT_POINT.BeginUpdateLua"))
        << tour.output;
    EXPECT_THAT(tour.output, AllOf(HasSubstr(kNewNews), HasSubstr("Entered the meadow"), HasSubstr("Mira appears"),
                                   HasSubstr("Link followed: Talk(ranger)"), HasSubstr("Goodbye")));
    EXPECT_THAT(tour.errors, Not(HasSubstr("rror")));

    // The joystick's knob, and the skill's button of the interface over the world.
    const Picture last = Picture::Decode(ReadFile(home / "tour.png"));
    const Color32 knob = last.At(110, 110), button = last.At(580, 22);
    EXPECT_THAT((std::array{knob.r, knob.g, knob.b}), testing::Each(Gt(180)));
    EXPECT_TRUE(button.g > button.r && button.g > button.b) << int(button.r) << " " << int(button.g);
}

TEST_F(Tour, EndsWellWhateverFrameItIsQuitIn) {
    // From the launcher's first frames, through the update, the login and the loads, to the meadow's panels.
    const std::vector<int> quits = {1, 4, 15, 40, 80, 130, 200, 320, 520, 760, 1000};
    std::deque<TempFolder> folders(quits.size());
    std::deque<ChildProcess> clients;
    for (size_t i = 0; i < quits.size(); ++i) clients.emplace_back(Play(folders[i], quits[i]));
    for (size_t i = 0; i < quits.size(); ++i) {
        const ProgramResult run = clients[i].Wait(kProgramTimeout);
        EXPECT_EQ(run.status, 0) << "quit after frame " << quits[i] << ":\n" << run.output << run.errors;
    }
}

// A short pass of the long run, which takes the number of rounds.
TEST(Rounds, OfEnteringAndLeavingTheWorldLeaveTheCountsOfWhatIsAliveWhereTheyWere) {
    setenv("NOXA_CLIENT", ProgramPath("noxa").c_str(), 1);
    const ProgramResult rounds = test::Run({"/bin/bash", SourcePath("tests/e2e/rounds.sh"), "1"});
    EXPECT_EQ(rounds.status, 0) << rounds.output << rounds.errors;
    EXPECT_THAT(rounds.output, HasSubstr("after 3 rounds: Alive at the end:"));
}

TEST_F(MainRoad, ThePartialBuildFetchesItsFirstSceneBeforeTheHandOver) {
    EXPECT_THAT(Client("partial", home, server).RunUntilScripts(), HasSubstr(kNewNews));
    EXPECT_EQ(Preference("BaseResDone").AsInteger(), 1);
}

TEST_F(MainRoad, BeingKilledAgainAndAgainChangesNothingInTheEnd) {
    const TempFolder undisturbed;
    Client("package", undisturbed, server).RunUntilScripts();

    // Each run gets a little further into the step, until one finds that there is nothing left to do.
    for (const auto& [step, next] :
         {std::pair("CleanApplication >>", "LoadServerVersion >>"), {"Updating Res...", "LoadScene"}}) {
        for (auto delay = 0ms;; delay = delay * 5 / 4 + 40ms) {
            Client client("package", home, server);
            if (!text::Contains(client.RunUntil(step, next), step)) break;
            std::this_thread::sleep_for(delay);
        }
    }
    EXPECT_THAT(Client("package", home, server).RunUntilScripts(), HasSubstr(kNewNews));
    EXPECT_EQ(Snapshot(home), Snapshot(undisturbed));
}

}  // namespace
}  // namespace noxa::test
