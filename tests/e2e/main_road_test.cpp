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

/// The port of the game server that the clients started from now on talk to; empty for none.
std::string gamePort;

std::string GameServerSetting() {
    return "SocketPort=" + (gamePort.empty() ? std::string("0") : gamePort);
}

/// The client, running without a window until this is destroyed, which kills it.
class Client {
public:
    Client(const std::string& build, const TempFolder& home, const std::string& server,
           const std::string& input = "/dev/null")
        : m_Process(Supervised({ProgramPath("noxa"), "--headless", "--size", "160x90", "--input", input, "--package",
                                SourcePath("build/sample/" + build), "--home", home.Path(), "--set",
                                "DeployUrls=" + server, "--set", GameServerSetting()})) {}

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
    gamePort = gameServer.ReadLine(kProgramTimeout).value();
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
    Tour() { gamePort = gameServer.ReadLine(kProgramTimeout).value(); }

    ProgramCall Play(const TempFolder& folder, int frames, const std::string& size = "640x360",
                     const std::string& insets = "0,0,0,0",
                     const std::string& input = SourcePath("tests/e2e/tour.txt")) const {
        return Supervised({ProgramPath("noxa"), "--headless", "--size", size, "--input", input, "--frames",
                           std::to_string(frames), "--screenshot", folder / "tour.png", "--package",
                           SourcePath("build/sample/package"), "--home", folder.Path(), "--set",
                           "DeployUrls=" + server, "--set", "ReportUrl=" + server + "/report", "--set",
                           "SafeAreaInsets=" + insets, "--set", GameServerSetting()});
    }

    ChildProcess gameServer{Supervised(
        {"/usr/bin/python3", SourcePath("tools/servers/game_server.py"), SourcePath("sample/settings.json")})};
};

/// The log's errors and warnings.
std::vector<std::string> Faults(const std::string& log) {
    std::vector<std::string> faults;
    for (const std::string& line : text::Lines(log)) {
        if (line.starts_with("[error]") || line.starts_with("[warning]")) faults.push_back(line);
    }
    return faults;
}

/// Only the lines of a first start whose level the client's own texts fix, though nothing is wrong: two progress notes
/// at error level, the launcher screen's look at the server's version record, which it reads for the tips and the
/// version to come before that record is fetched, and the database's note.
const std::vector<std::string> kFirstStartsFaults = {
    "[warning] Launcher: GP_VersionHandle>>Read unknow field. Key = LoadingTips",
    "[warning] Launcher: GP_VersionHandle>>Read unknow field. Key = ResVersion", "[error] UpdateLocalDB success!",
    "[error] Start-->InitGame,REPORT_POINT.BeginUpdateLua"};

TEST_F(Tour, GoesFromTheUpdateThroughTheMeadowAndItsPanelsWithoutAnErrorOrAWarning) {
    const ProgramResult tour = ChildProcess(Play(home, 1250)).Wait(kProgramTimeout);
    ASSERT_EQ(tour.status, 0) << tour.output << tour.errors;
    EXPECT_EQ(Faults(tour.output), kFirstStartsFaults) << tour.output;
    EXPECT_THAT(tour.output, AllOf(HasSubstr(kNewNews), HasSubstr("Entered the meadow"), HasSubstr("Mira appears"),
                                   HasSubstr("Link followed: Talk(ranger)"), HasSubstr("Goodbye")));
    EXPECT_THAT(tour.errors, Not(HasSubstr("rror")));

    // The joystick's knob, and the skill's button of the interface over the world.
    const Picture last = Picture::Decode(ReadFile(home / "tour.png"));
    const Color32 knob = last.At(73, 67), button = last.At(580, 22);
    EXPECT_THAT((std::array{knob.r, knob.g, knob.b}), testing::Each(Gt(180)));
    EXPECT_TRUE(button.g > button.r && button.g > button.b) << int(button.r) << " " << int(button.g);
}

TEST_F(Tour, PlaysThroughOnATallPhoneWithANotchAndOnATablet) {
    const TempFolder tablet;
    ChildProcess tall(Play(home, 1250, "720x324", "45,0,45,0")), wide(Play(tablet, 1250, "512x384"));
    for (ChildProcess* run : {&tall, &wide}) {
        const ProgramResult tour = run->Wait(kProgramTimeout);
        ASSERT_EQ(tour.status, 0) << tour.output << tour.errors;
        EXPECT_THAT(tour.output, AllOf(HasSubstr("Entered the meadow"), HasSubstr("Link followed: Talk(ranger)"),
                                       HasSubstr("Memory runs short"), HasSubstr("Goodbye")));
        EXPECT_THAT(tour.output, Not(HasSubstr(".lua:"))) << "no script failed";
    }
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

/// The tour without the game's content server, so that its package is what it plays, at a fixed step, so that each
/// frame of it shows the same from run to run, against copies of the sample with features taken out.
class TourWithAndWithout : public MainRoad {
protected:
    /// A copy of the sample whose launch view, blurred panel backs and item previews are taken out.
    static std::string PackageWithout() {
        return Packed("plain", [](const std::string& sample) {
            RemoveFrom(sample + "/bundles/scene/login/login.scene", ",\n    {\"template\": \"LaunchView\"}");
            for (const char* panel : {"inventory/InventoryPanel", "journal/JournalPanel"})
                RemoveObject(sample + Format("/bundles/ui/{0}.template", panel), "Blur");
            RemoveObject(sample + "/bundles/ui/inventory/InventoryPanel.template", "Preview");
        });
    }

    /// The last frame of the tour played for so many frames, from the built sample or a copy. Played at a fixed step,
    /// the loads that a frame leaves to other threads land in the next, so the tour is the same from run to run.
    struct Run {
        std::string package;
        int frames;
        std::string tour = SourcePath("tests/e2e/tour.txt");
        std::string size = "640x360";
        std::string insets = "0,0,0,0";  // The phone's notch, by the screen's unsafe sides.
    };
    std::deque<Picture> Shots(const std::string& package, const std::vector<int>& frames) const {
        std::vector<Run> runs;
        for (const int count : frames) runs.push_back({package, count});
        return Shots(runs);
    }
    /// The runs play side by side.
    std::deque<Picture> Shots(const std::vector<Run>& runs) const {
        std::deque<TempFolder> folders(runs.size());
        std::deque<ChildProcess> clients;
        for (size_t i = 0; i < runs.size(); ++i) {
            clients.emplace_back(
                Supervised({ProgramPath("noxa"), "--headless", "--size", runs[i].size, "--fixed-step", "--input",
                            runs[i].tour, "--frames", std::to_string(runs[i].frames), "--screenshot",
                            folders[i] / "shot.png", "--package", runs[i].package, "--home", folders[i].Path(), "--set",
                            "DeployUrls=", "--set", "SafeAreaInsets=" + runs[i].insets, "--set", GameServerSetting()}));
        }
        std::deque<Picture> shots;
        for (size_t i = 0; i < runs.size(); ++i) {
            const ProgramResult run = clients[i].Wait(kProgramTimeout);
            EXPECT_EQ(run.status, 0) << run.output << run.errors;
            shots.push_back(Picture::Decode(ReadFile(folders[i] / "shot.png")));
        }
        return shots;
    }

    /// How much neighbouring pixels differ in a rectangle: a blurred picture has little of it.
    static int Detail(const Picture& shot, int left, int bottom, int right, int top) {
        int sum = 0;
        for (int y = bottom; y < top; ++y) {
            for (int x = left; x < right; ++x) {
                const Color32 here = shot.At(x, y), next = shot.At(x + 1, y);
                sum += std::abs(here.g - next.g);
            }
        }
        return sum;
    }

    /// The green of the launch view's progress bar, unlike the launcher's gold and the meadow's grass.
    static bool ShowsLaunchBar(const Picture& shot) {
        const Color32 bar = shot.At(160, 42);
        return bar.g > 180 && bar.b > 130 && bar.r < 170;
    }

    /// The bag's window, whose title bar is dark.
    static bool BagIsOpen(const Picture& shot) {
        return std::ranges::all_of(std::array{shot.At(425, 290), shot.At(515, 290)}, [](Color32 pixel) {
            return std::abs(pixel.r - 42) + std::abs(pixel.g - 38) + std::abs(pixel.b - 54) < 24;
        });
    }

    /// The preview's corner of the bag, below its slots, holds the sword's silver blade.
    static int SilverInPreview(const Picture& shot) {
        int silver = 0;
        for (int y = 70; y < 96; ++y) {
            for (int x = 583; x < 609; ++x) {
                const Color32 pixel = shot.At(x, y);
                silver += pixel.r > 100 && pixel.g > 100 && pixel.b > 120;  // Lit steel, far brighter than the window.
            }
        }
        return silver;
    }

    ChildProcess gameServer{Supervised(
        {"/usr/bin/python3", SourcePath("tools/servers/game_server.py"), SourcePath("sample/settings.json")})};

    /// The package of a copy of the sample that `edit` changes, made once a process under that name.
    static std::string Packed(const std::string& name, const std::function<void(const std::string&)>& edit) {
        static std::map<std::string, TempFolder> copies;
        const auto [at, isNew] = copies.try_emplace(name);
        const TempFolder& folder = at->second;
        if (isNew) {
            std::filesystem::copy(SourcePath("sample"), folder / "sample", std::filesystem::copy_options::recursive);
            edit(folder / "sample");
            const ProgramResult pack =
                test::Run({ProgramPath("noxa-pack"), folder / "sample", "--package", folder / "package"});
            EXPECT_EQ(pack.status, 0) << pack.output << pack.errors;
        }
        return folder / "package";
    }

    /// The tour with one of its lines put in place of another.
    std::string TourWith(const std::string& line, const std::string& instead) const {
        std::string tour(AsText(ReadFile(SourcePath("tests/e2e/tour.txt"))));
        const size_t at = tour.find(line + "\n");
        EXPECT_NE(at, std::string::npos) << line;
        return home.Write(Format("tour{0}.txt", StableHash128(instead)), tour.replace(at, line.size(), instead));
    }

    /// How bright a rectangle is, on average, over the three colours.
    static double Brightness(const Picture& shot, int left, int bottom, int right, int top) {
        double sum = 0;
        for (int y = bottom; y < top; ++y) {
            for (int x = left; x < right; ++x) {
                const Color32 pixel = shot.At(x, y);
                sum += pixel.r + pixel.g + pixel.b;
            }
        }
        return sum / ((right - left) * (top - bottom));
    }

    /// How many points of a grid over the screen differ clearly between two pictures.
    static int Changed(const Picture& a, const Picture& b) {
        int count = 0;
        for (int y = 0; y < a.height; y += 6) {
            for (int x = 0; x < a.width; x += 6) {
                const Color32 p = a.At(x, y), q = b.At(x, y);
                count += std::abs(p.r - q.r) + std::abs(p.g - q.g) + std::abs(p.b - q.b) > 24;
            }
        }
        return count;
    }

protected:
    static void RemoveFrom(const std::string& path, std::string_view part) {
        std::string content(AsText(ReadFile(path)));
        const size_t at = content.find(part);
        ASSERT_NE(at, std::string::npos) << part << " in " << path;
        WriteFileAtomically(path, content.erase(at, part.size()));
    }

    /// Takes out the child object of that name, which has none of its own, up to the line of its next sibling.
    static void RemoveObject(const std::string& path, std::string_view name) {
        const std::string content(AsText(ReadFile(path)));
        const size_t begin = content.find("{\"name\": \"" + std::string(name) + "\"");
        ASSERT_NE(begin, std::string::npos) << name << " in " << path;
        const size_t next = content.find("{\"name\": \"", begin + 1);
        WriteFileAtomically(
            path, content.substr(0, content.rfind('\n', begin) + 1) + content.substr(content.rfind('\n', next) + 1));
    }
};

TEST_F(TourWithAndWithout, ShowsTheLaunchViewTheBlurredBackAndTheItemPreview) {
    gamePort = gameServer.ReadLine(kProgramTimeout).value();
    // Before the login, and with the bag open over the meadow, the sword tapped.
    const std::vector<int> frames = {30, 50, 70, 90, 110, 790, 810};
    const size_t firstInBag = 5;
    const std::deque<Picture> with = Shots(SourcePath("build/sample/package"), frames);
    const std::deque<Picture> without = Shots(PackageWithout(), frames);

    EXPECT_TRUE(std::any_of(with.begin(), with.begin() + firstInBag, ShowsLaunchBar));
    EXPECT_TRUE(std::none_of(without.begin(), without.begin() + firstInBag, ShowsLaunchBar));

    const auto inBag = [&](const std::deque<Picture>& shots) {
        const auto open = std::find_if(shots.begin() + firstInBag, shots.end(), BagIsOpen);
        return open == shots.end() ? nullptr : &*open;
    };
    const Picture *bag = inBag(with), *plainBag = inBag(without);
    ASSERT_TRUE(bag && plainBag) << "the bag was open in no shot";
    EXPECT_LT(Detail(*bag, 200, 150, 380, 330) * 3, Detail(*plainBag, 200, 150, 380, 330))
        << "the world behind is blurred";
    EXPECT_GT(SilverInPreview(*bag), SilverInPreview(*plainBag) + 15);
}

TEST_F(TourWithAndWithout, TheFirstLoginScreenShowsTheEntranceAndEachProfessionItsOwnLook) {
    gamePort = gameServer.ReadLine(kProgramTimeout).value();
    // The account screen on the first visit: the grass below it and the cottage's roof to the right.
    const std::deque<Picture> shots = Shots(SourcePath("build/sample/package"), {80, 90});
    const Color32 grass = shots[0].At(320, 30), roof = shots[0].At(480, 265);
    EXPECT_TRUE(grass.g > grass.r + 25 && grass.g > grass.b + 30) << testing::PrintToString(grass);
    EXPECT_TRUE(roof.r > roof.g + 30 && roof.r > roof.b + 30) << testing::PrintToString(roof);
    // Then the warden, whom the tour chooses, in his own blue coat rather than the ranger's red one.
    const Color32 coat = shots[1].At(315, 150);
    EXPECT_TRUE(coat.b > coat.r + 40) << testing::PrintToString(coat);
}

TEST_F(TourWithAndWithout, EndsWithTheHeroInTheOpenBesideTheVillageUnderTheInterface) {
    gamePort = gameServer.ReadLine(kProgramTimeout).value();
    // The last frame, which is the picture that the tour leaves.
    const Picture last = Shots(SourcePath("build/sample/package"), {1250})[0];
    const auto count = [&](int left, int bottom, int right, int top, auto&& is) {
        int found = 0;
        for (int y = bottom; y < top; ++y) {
            for (int x = left; x < right; ++x) found += is(last.At(x, y));
        }
        return found;
    };
    // The hero, whom the camera follows, in the middle: the warden's blue coat, not a pine's needles.
    EXPECT_GT(count(290, 110, 350, 200, [](Color32 p) { return p.b > p.r + 50 && p.b > p.g + 20; }), 250);
    // The cottages' red roofs, above the ground.
    EXPECT_GT(count(0, 200, 640, 360, [](Color32 p) { return p.r > p.g + 60 && p.r > p.b + 60; }), 800);
    // The interface: the buttons along the bottom.
    EXPECT_GT(count(290, 5, 640, 40, [](Color32 p) { return p.g > p.r + 60 && p.b > p.r + 20; }), 1000);
}

TEST_F(TourWithAndWithout, EnteringTheMeadowShowsNoWorldWithoutItsGround) {
    gamePort = gameServer.ReadLine(kProgramTimeout).value();
    // From the tap on "Enter the game" until the meadow stands: the lower third of the screen never shows the sky.
    const std::vector<int> frames = {105, 115, 125, 135, 145};
    const std::deque<Picture> shots = Shots(SourcePath("build/sample/package"), frames);
    for (size_t i = 0; i < shots.size(); ++i) {
        int sky = 0, all = 0;
        for (int y = 0; y < shots[i].height / 3; y += 4) {
            for (int x = 0; x < shots[i].width; x += 4, ++all) {
                const Color32 pixel = shots[i].At(x, y);
                sky += pixel.b > 170 && pixel.r > 120;
            }
        }
        EXPECT_LT(sky, all / 5) << "frame " << frames[i];
    }
}

TEST_F(TourWithAndWithout, TheNovaRippleLeavesTheNamePlatesReadable) {
    gamePort = gameServer.ReadLine(kProgramTimeout).value();
    const std::string withoutRipple = Packed("without ripple", [](const std::string& sample) {
        RemoveFrom(sample + "/lua/game/play.lua", "look:PlayRipple(0.8, true)");
    });
    // While the air shivers after the skill, the hero's plate above him by the well: its white letters.
    const std::deque<Picture> shots = Shots({{SourcePath("build/sample/package"), 670}, {withoutRipple, 670}});
    const auto letters = [](const Picture& shot) {
        int count = 0;
        for (int y = 205; y < 230; ++y) {
            for (int x = 290; x < 360; ++x) {
                const Color32 pixel = shot.At(x, y);
                count += std::min({pixel.r, pixel.g, pixel.b}) > 200;
            }
        }
        return count;
    };
    EXPECT_GT(letters(shots[1]), 30);
    EXPECT_GT(letters(shots[0]), letters(shots[1]) * 3 / 4) << letters(shots[0]) << " " << letters(shots[1]);
}

TEST_F(TourWithAndWithout, TheSunBloomsInTheMeadow) {
    gamePort = gameServer.ReadLine(kProgramTimeout).value();
    const std::string withoutBloom = Packed("without bloom", [](const std::string& sample) {
        const std::string weather = sample + "/bundles/scene/meadow_props/Weather.template";
        const std::string content(AsText(ReadFile(weather)));
        const size_t begin = content.find("{\"type\": \"Bloom\"");
        ASSERT_NE(begin, std::string::npos);
        WriteFileAtomically(weather, content.substr(0, begin) + content.substr(content.find('}', begin) + 3));
    });
    // After the Hero panel has closed, the sun stands in the sky at the top left.
    const std::deque<Picture> shots = Shots({{SourcePath("build/sample/package"), 1000}, {withoutBloom, 1000}});
    EXPECT_GT(Brightness(shots[0], 60, 260, 260, 360), Brightness(shots[1], 60, 260, 260, 360) + 15);
}

TEST_F(TourWithAndWithout, EachQualityLevelOfTheHeroPanelDrawsTheMeadowItsOwnWay) {
    gamePort = gameServer.ReadLine(kProgramTimeout).value();
    // The tour chooses Low and then High; these stay at Low, or go on to Middle. Seen after the panel has closed.
    const std::string package = SourcePath("build/sample/package");
    const std::deque<Picture> shots =
        Shots({{package, 1000},
               {package, 1000, TourWith("972 click @Quality/High", "972 click @Quality/Middle")},
               {package, 1000, TourWith("972 click @Quality/High", "972 move @Quality/High")}});
    const Picture &high = shots[0], &middle = shots[1], &low = shots[2];

    // Below High the world is drawn at a smaller scale, and each level changes more than that.
    const auto sharpness = [](const Picture& shot) { return Detail(shot, 150, 60, 540, 250); };
    EXPECT_GT(sharpness(high), sharpness(middle) * 6 / 5) << sharpness(high) << " " << sharpness(middle);
    EXPECT_GT(sharpness(high), sharpness(low) * 6 / 5) << sharpness(high) << " " << sharpness(low);
    // How many pixels Middle changes depends on the view at that frame; a level that changed nothing would give none.
    EXPECT_GT(Changed(high, middle), 200);
    EXPECT_GT(Changed(middle, low), 600);
    // Only the world is coarser: the white letters of the names above the hero are as crisp at Low as at High.
    const auto letters = [](const Picture& shot) {
        int count = 0;
        for (int y = 210; y < 260; ++y) {
            for (int x = 300; x < 360; ++x) {
                const Color32 pixel = shot.At(x, y);
                count += std::min({pixel.r, pixel.g, pixel.b}) > 200;
            }
        }
        return count;
    };
    EXPECT_GT(letters(high), 60);
    EXPECT_GT(letters(low), letters(high) * 3 / 4) << letters(low) << " " << letters(high);
}

/// The shapes of screen that the sample meets besides 16:9, small: a tall phone with a notch of 45 pixels at its
/// sides (150 at 2400x1080), a tablet, and a small old phone.
class OtherScreens : public TourWithAndWithout {
protected:
    OtherScreens() { gamePort = gameServer.ReadLine(kProgramTimeout).value(); }

    /// Panels scale by the smaller of the screen's sides to 1280x720.
    static float Scale(const Picture& shot) { return std::min(shot.width / 1280.f, shot.height / 720.f); }

    /// The green of the interface's buttons, which neither grass nor sky has with so little red.
    static bool IsButton(Color32 pixel) { return pixel.g > pixel.r + 60 && pixel.b > pixel.r + 20; }

    /// Where the stick's knob rests: 6% and 9% of the screen in from its corner, clear of a notch at the left.
    static bool KnobIsAt(const Picture& shot, float notch) {
        const float half = 70 * Scale(shot);
        const Color32 knob = shot.At(int(0.06f * shot.width + notch + half), int(0.09f * shot.height + half));
        return knob.r > 180 && knob.g > 180 && knob.b > 180;
    }

    const std::string package = SourcePath("build/sample/package");
};

TEST_F(OtherScreens, TheControlsAtTheEdgesKeepClearOfTheNotchOnWhicheverSideItIs) {
    const std::deque<Picture> shots =
        Shots({{package, 1000, SourcePath("tests/e2e/tour.txt"), "720x324", "45,0,45,0"},
               {package, 1000,
                TourWith("980 click @CharacterPanel/Window/Close",
                         "980 click @CharacterPanel/Window/Close\n990 turn LandscapeRight"),
                "720x324", "45,0,45,0"},
               {package, 1000, SourcePath("tests/e2e/tour.txt"), "720x324"}});
    const Picture &left = shots[0], &right = shots[1], &none = shots[2];
    // Leave's left end, at the top left, lies beyond the notch; Nova's right end likewise once the notch is at the
    // right.
    const int top = 324 - int(45 * Scale(left)), leaveEnd = int(28 * Scale(left)), novaEnd = 719 - leaveEnd;
    EXPECT_TRUE(IsButton(none.At(leaveEnd, top)) && IsButton(none.At(novaEnd, int(45 * Scale(none)))));
    EXPECT_FALSE(IsButton(left.At(leaveEnd, top)));
    EXPECT_TRUE(IsButton(left.At(leaveEnd + 45, top)));
    EXPECT_TRUE(IsButton(left.At(novaEnd, int(45 * Scale(left))))) << "the notch is not at the right";
    EXPECT_TRUE(IsButton(right.At(leaveEnd, top))) << "back when the phone turned";
    EXPECT_FALSE(IsButton(right.At(novaEnd, int(45 * Scale(right)))));
    EXPECT_TRUE(IsButton(right.At(novaEnd - 45, int(45 * Scale(right)))));
    // The stick, which rests clear of the notch too.
    EXPECT_TRUE(KnobIsAt(left, 45));
    EXPECT_TRUE(KnobIsAt(none, 0));
}

TEST_F(OtherScreens, TheStickKeepsAThumbsSize) {
    const Picture tablet = Shots({{package, 1000, SourcePath("tests/e2e/tour.txt"), "512x384"}})[0];
    EXPECT_TRUE(KnobIsAt(tablet, 0));
    EXPECT_FALSE(KnobIsAt(tablet, 20)) << "a knob at its old size of 140 pixels reaches there";
}

TEST_F(OtherScreens, TheLeaveQuestionsButtonsTakeAFingertipOnASmallPhone) {
    const Picture question = Shots({{package, 1186, SourcePath("tests/e2e/tour.txt"), "800x480"}})[0];
    // Stay, left of the middle: its green reaches over as many rows as a main button's does there; at the window's
    // old scale it took 17.
    int rows = 0;
    for (int y = 180; y < 260; ++y) rows += IsButton(question.At(335, y));
    EXPECT_GE(rows, 24);
}

TEST_F(OtherScreens, OnATallPhoneTheLaunchersSunIsRound) {
    const Picture launcher = Shots({{package, 15, "/dev/null", "720x324"}})[0];

    // The sun stands right of the middle, below the logo, pale and bright; its box is as wide as it is high.
    int left = launcher.width, right = -1, bottom = launcher.height, top = -1;
    for (int y = launcher.height / 4; y < launcher.height * 17 / 25; ++y) {
        for (int x = launcher.width * 16 / 25; x < launcher.width * 17 / 20; ++x) {
            const Color32 pixel = launcher.At(x, y);
            if (pixel.r > 240 && pixel.g > 225 && pixel.b > 170 && pixel.b < 235) {
                left = std::min(left, x), right = std::max(right, x);
                bottom = std::min(bottom, y), top = std::max(top, y);
            }
        }
    }
    ASSERT_GT(top - bottom, 40) << "no sun";
    const float aspect = float(right - left + 1) / float(top - bottom + 1);
    EXPECT_NEAR(aspect, 1, 0.1) << right - left + 1 << "x" << top - bottom + 1;
}

TEST_F(OtherScreens, OnATallPhoneTheLoginsCaptionIsWholeBelowTheTopOfTheScreen) {
    // The warden chosen on the role screen: the caption's dark box stands at the top, in the middle, with the
    // entrance's sky above it. Scaled by the screen's width alone it would reach past the top.
    const Picture login = Shots({{package, 90, SourcePath("tests/e2e/tour.txt"), "720x324"}})[0];
    const auto inBox = [&](int y) {
        const Color32 pixel = login.At(login.width / 2, y);
        return pixel.b < 110 && pixel.b > pixel.r + 20 && pixel.r < 90;
    };
    int rows = 0, highest = -1;
    for (int y = login.height * 3 / 4; y < login.height; ++y) {
        if (inBox(y)) ++rows, highest = y;
    }
    EXPECT_GE(rows, 18) << "the caption's box";
    EXPECT_LT(highest, login.height - 4) << "the sky shows above the caption";
}

TEST_F(OtherScreens, OnATallPhoneTheLaunchViewsMoonIsRound) {
    // The launch view before the login, at a tall phone's shape and at a tablet's: its background is cropped to the
    // screen rather than stretched, so the moon, right of the middle, is as wide as it is high.
    const std::deque<Picture> shots = Shots({{package, 50, SourcePath("tests/e2e/tour.txt"), "720x324"},
                                             {package, 50, SourcePath("tests/e2e/tour.txt"), "512x384"}});
    for (const Picture& shot : shots) {
        int left = shot.width, right = -1, bottom = shot.height, top = -1;
        for (int y = shot.height / 4; y < shot.height * 3 / 4; ++y) {
            for (int x = shot.width / 2; x < shot.width * 17 / 20; ++x) {
                const Color32 pixel = shot.At(x, y);
                // The moon's pale blue, which neither the purple sky nor the mountains have.
                if (pixel.g >= pixel.r && pixel.b > pixel.g + 20 && pixel.b > 140) {
                    left = std::min(left, x), right = std::max(right, x);
                    bottom = std::min(bottom, y), top = std::max(top, y);
                }
            }
        }
        ASSERT_GT(top - bottom, 30) << "no moon at " << shot.width << "x" << shot.height;
        const float aspect = float(right - left + 1) / float(top - bottom + 1);
        EXPECT_NEAR(aspect, 1, 0.1) << right - left + 1 << "x" << top - bottom + 1 << " at " << shot.width << "x"
                                    << shot.height;
    }
}

TEST_F(OtherScreens, OnATallPhoneTheFlyingChatStaysClearOfTheMinimap) {
    // The server's welcome flies in from the right at the height of the minimap, at the top right, and passes
    // beside it. Its white letters show left of the map and nowhere on it but for the hero's own white mark, in the
    // map's middle (the villagers' marks are yellow).
    const std::string tour = SourcePath("tests/e2e/tour.txt");
    const std::deque<Picture> shots = Shots({{package, 200, tour, "720x324"}, {package, 215, tour, "720x324"}});
    for (const Picture& shot : shots) {
        const float scale = Scale(shot);
        // The map: 160 units square, 15 from the corner; the hero's mark within 20 of its middle.
        const int left = shot.width - int(175 * scale), bottom = shot.height - int(175 * scale);
        const int right = shot.width - int(15 * scale), top = shot.height - int(15 * scale);
        const int middleX = shot.width - int(95 * scale), middleY = shot.height - int(95 * scale);
        const int mark = int(20 * scale);
        int onMap = 0, beside = 0;
        for (int y = bottom + 2; y < top - 2; ++y) {
            for (int x = shot.width / 2; x < right - 2; ++x) {
                const Color32 pixel = shot.At(x, y);
                if (pixel.r < 200 || pixel.g < 200 || pixel.b < 200 || std::abs(pixel.r - pixel.b) >= 30) continue;
                if (x < left - 2) ++beside;
                else if (x > left + 2 && (std::abs(x - middleX) > mark || std::abs(y - middleY) > mark)) ++onMap;
            }
        }
        EXPECT_GT(beside, 20) << "no welcome";
        EXPECT_EQ(onMap, 0) << "the chat crosses the map";
    }
}

TEST_F(OtherScreens, AnUprightPhoneShowsTheGameTurnedAndPlatesThatWouldCoverEachOtherStandOneAboveTheOther) {
    // Two players walk the tour side by side, each on the other's spot, one of them on a phone held upright.
    const std::deque<Picture> shots = Shots({{package, 1000, SourcePath("tests/e2e/tour.txt"), "800x480"},
                                             {package, 1000, SourcePath("tests/e2e/tour.txt"), "480x800"}});
    // The rows across the middle of the screen that a plate's full health bar crosses, by where each bar begins.
    const auto bars = [](const Picture& shot) {
        std::vector<int> starts;
        bool inBar = false;
        for (int y = 0; y < shot.height; ++y) {
            int count = 0;
            for (int x = shot.width * 2 / 5; x < shot.width * 3 / 5; ++x) {
                const Color32 pixel = shot.At(x, y);
                count += pixel.r < 115 && pixel.g > 185 && pixel.b < 95 && pixel.g > pixel.r + 85;
            }
            if (count > 30 && !inBar) starts.push_back(y);
            inBar = count > 30;
        }
        return starts;
    };
    for (const Picture& shot : shots) {
        ASSERT_EQ(shot.width, 800);
        ASSERT_EQ(shot.height, 480);
        const std::vector<int> starts = bars(shot);
        ASSERT_GE(starts.size(), 2u) << "two plates apart";
        // A plate is a bar and a row with the icon and the name: one is 35 pixels high here.
        for (size_t i = 1; i < starts.size(); ++i) EXPECT_GE(starts[i] - starts[i - 1], 34) << starts[i - 1];
    }
}

TEST_F(Tour, TheBackButtonClosesTheBagAndAsksBeforeLeaving) {
    const TempFolder asking, closed;
    ChildProcess askingRun(Play(asking, 1186)), closedRun(Play(closed, 1199));
    ASSERT_EQ(askingRun.Wait(kProgramTimeout).status, 0);
    const ProgramResult last = closedRun.Wait(kProgramTimeout);
    ASSERT_EQ(last.status, 0);
    EXPECT_THAT(last.output, HasSubstr("Memory runs short"));

    // The question's two buttons in the middle of the screen, green with more blue than red, which grass is not.
    const auto buttonsShown = [](const Picture& shot) {
        return std::ranges::all_of(std::array{shot.At(258, 164), shot.At(342, 164)},
                                   [](Color32 pixel) { return pixel.g > pixel.r + 60 && pixel.b > pixel.r + 20; });
    };
    const Picture question = Picture::Decode(ReadFile(asking / "tour.png"));
    const Picture after = Picture::Decode(ReadFile(closed / "tour.png"));
    EXPECT_TRUE(buttonsShown(question));
    EXPECT_FALSE(buttonsShown(after));
    // The joystick's white knob lies under the question's dimmed back, like the world.
    const auto brightness = [](Color32 pixel) { return pixel.r + pixel.g + pixel.b; };
    EXPECT_LT(brightness(question.At(73, 67)) + 150, brightness(after.At(73, 67)));
}

TEST_F(Tour, TapsOnTheWorldWhileTheMeadowIsEnteredOrLeftReachNoHero) {
    // Twice in and out, since the second time in there is a hero from the first: the ground is tapped all through the
    // load behind the cover, and again as soon as Leave is.
    std::string replay;
    for (const int start : {0, 530}) {
        for (int frame = 10; frame <= 200; frame += 10) replay += Format("{0} click @Account/LogIn\n", start + frame);
        replay += Format(
            "{0} wait @Create/Confirm\n{1} click @Create/Confirm\n{2} wait @Roles/Play\n"
            "{3} click @Roles/Play\n{4} wait @LoadingCover/Back\n",
            start + 210, start + 280, start + 281, start + 300, start + 301);
        for (int frame = 305; frame <= 420; frame += 4) replay += Format("{0} click 50% 75%\n", start + frame);
        replay += Format("{0} wait @MainPanel/Leave\n{1} click @MainPanel/Leave\n", start + 421, start + 460);
        for (int frame = 462; frame <= 520; frame += 4) replay += Format("{0} click 50% 75%\n", start + frame);
        replay += Format("{0} wait @Account/LogIn\n", start + 521);
    }
    replay += "1080 quit\n";

    const ProgramResult run =
        ChildProcess(Play(home, 8000, "640x360", "0,0,0,0", home.Write("taps.txt", replay))).Wait(kProgramTimeout);
    ASSERT_EQ(run.status, 0) << run.output << run.errors;
    EXPECT_EQ(Faults(run.output), kFirstStartsFaults) << run.output;
    EXPECT_EQ(std::ranges::count(text::Lines(run.output), "Left the meadow"), 2) << run.output;
}

// A short pass of the long run, which takes the number of rounds.
TEST(Rounds, OfEnteringAndLeavingTheWorldLeaveTheCountsOfWhatIsAliveWhereTheyWere) {
    setenv("NOXA_CLIENT", ProgramPath("noxa").c_str(), 1);
    const ProgramResult rounds = test::Run({"/bin/bash", SourcePath("tests/e2e/rounds.sh"), "1"});
    EXPECT_EQ(rounds.status, 0) << rounds.output << rounds.errors;
    EXPECT_THAT(rounds.output, HasSubstr("after 3 rounds: Alive at the end:"));
}

TEST_F(MainRoad, TheTraderByTheWellSellsThroughTheGameServerInEitherLanguage) {
    // Each with a game server of its own, so that neither player stands in the other's way.
    const TempFolder english, chinese;
    chinese.Write("prefs.json", R"({"LangsCode": "chs"})");
    std::deque<ChildProcess> servers, clients;
    for (const TempFolder* folder : {&english, &chinese}) {
        servers.emplace_back(Supervised(
            {"/usr/bin/python3", SourcePath("tools/servers/game_server.py"), SourcePath("sample/settings.json")}));
        const std::string port = servers.back().ReadLine(kProgramTimeout).value();
        clients.emplace_back(Supervised({ProgramPath("noxa"), "--headless", "--size", "640x360", "--fixed-step",
                                         "--input", SourcePath("tests/e2e/shop_tour.txt"), "--frames", "6000",
                                         "--screenshot", *folder / "shop.png", "--package",
                                         SourcePath("build/sample/package"), "--home", folder->Path(), "--set",
                                         "DeployUrls=", "--set", "SocketPort=" + port}));
    }
    for (size_t i = 0; i < clients.size(); ++i) {
        const ProgramResult run = clients[i].Wait(kProgramTimeout);
        ASSERT_EQ(run.status, 0) << run.output << run.errors;
        EXPECT_THAT(run.output, HasSubstr(i == 0 ? "Variant: .eng" : "Variant: .chs"));
        EXPECT_THAT(run.output, AllOf(HasSubstr("Shop: sold Herb, 115 coins left"),
                                      HasSubstr("Shop: sold Potion, 85 coins left"),
                                      HasSubstr("Shop: sold Bread, 77 coins left")))
            << run.output;
        // The server keeps the purse: it tells of each sale.
        std::vector<std::string> sold;
        while (const auto line = servers[i].ReadLine(kProgramTimeout)) {
            if (line->starts_with("sold ")) sold.push_back(line->substr(0, line->find(" to ")));
            if (sold.size() == 3) break;
        }
        EXPECT_THAT(sold, ElementsAre("sold Herb", "sold Potion", "sold Bread"));
        // The stall's window, dark over the meadow, on the left of the screen.
        const Picture shot = Picture::Decode(ReadFile((i == 0 ? english : chinese) / "shop.png"));
        const Color32 window = shot.At(30, 120);
        EXPECT_TRUE(window.b > window.g && window.r + window.g + window.b < 240)
            << int(window.r) << " " << int(window.g) << " " << int(window.b);
    }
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
