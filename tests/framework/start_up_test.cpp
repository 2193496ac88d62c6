/*
 * Checks the framework's start from scene or direct boot through the Lua main script to the
 * per-frame calls, the application events and the shutdown. The scripts print marked lines to the
 * log, and the tests compare those lines with the expected order. Further tests cover a main
 * script that fails, the two sets of managers that exist side by side, and the shader clock.
 */
#include "engine/assets/scene_loader.h"
#include "engine/gfx/shading/shader.h"
#include "engine/os/shell.h"
#include "engine/reflect/registry.h"
#include "framework/assets/level_load_manager.h"
#include "framework/assets/resource_manager.h"
#include "framework/lua/lua_helper.h"
#include "framework/seams/launch_state.h"
#include "framework/startup/game_manager.h"
#include "support/framework/framework_test.h"

namespace noxa::test {
namespace {

using testing::ElementsAre;

// Trace builds a function that prints its name, the frames since the script loaded and its first
// argument, or nothing for a missing one; "MainInit 0 " therefore ends in a space. MainUpdate
// calls its tracer without arguments, so whatever it is passed stays out of the log. The event
// handlers print their flag, which reads "nil" for events that carry none.
constexpr const char* kTracingMain = R"(
    local function Trace(name)
        return function(...) print(table.concat({"trace", name, Engine.Time.frameCount - first, tostring(... or "")}, " ")) end
    end
    first = Engine.Time.frameCount
    MainInit, InitGame, MainLateUpdate = Trace("MainInit"), Trace("InitGame"), Trace("late")
    function MainUpdate() Trace("update")() end
    function MainFixedUpdate(time) physicsTime = time end
    for _, event in ipairs {"OnApplicationFocus", "OnApplicationPause", "OnApplicationQuit", "OnLowMemory"} do
        GameManager[event] = function(flag) print("event " .. event .. " " .. tostring(flag)) end
    end
    Network = {Start = function() end, Unload = function() print("event Network.Unload") end}
)";

class StartUpTest : public FrameworkTest {
protected:
    // Keeps log order and cuts the prefix off, so expectations list only what follows it.
    std::vector<std::string> LinesOf(std::string_view prefix) const {
        std::vector<std::string> lines;
        for (const std::string& line : log.Lines()) {
            if (line.starts_with(prefix)) lines.push_back(line.substr(prefix.size()));
        }
        return lines;
    }
};

TEST_F(StartUpTest, TheLoginSceneBootsTheScriptsInOrder) {
    Install({{"scene/login", {{"login.scene", R"({"objects": [
        {"name": "GlobalGenerator", "components": [{"type": "GlobalGenerator"}]}]})"}}}});
    // The same script exists in three places, each printing another word. Only "downloaded"
    // appears in the trace below, so the download folder wins over the loose file and the packed
    // one, and the losers are not run at all.
    InstallScripts({{"system/global.lua", "print 'trace packed'"}, {"system/main.lua", kTracingMain}});
    home.Write("data/game/lua/system/global.lua", "print 'trace loose'");
    home.Write("data/game/download/system/global.lua", "print 'trace downloaded'");
    LaunchState::Get().beginUpdateLua.Connect([] { Log::Info("trace report"); });

    MakeMain();
    LevelLoadManager::Instance()->LoadLevelAsync("login");
    // The condition is met in the middle of a frame, but the step runs to its end, which is why
    // "late 1" is already in the list.
    StepUntil([&] { return log.Contains("trace InitGame"); });
    // InitGame comes one frame after MainInit, following that frame's update and the
    // beginUpdateLua signal that prints "report".
    EXPECT_THAT(LinesOf("trace "), ElementsAre("downloaded", "MainInit 0 ", "update 0 ", "late 0 ", "update 1 ",
                                               "report", "InitGame 1 ", "late 1 "));
    EXPECT_EQ(Application::TargetFrameRate(), 30);
    EXPECT_EQ(Shell::Get().SleepTimeout(), Shell::kNeverSleep);

    // Coming back to the scene starts nothing.
    const Ref<GameManager> manager = GameManager::instance;
    // The scene holds a GlobalGenerator, so loading it again would create a second manager if
    // nothing checked for the first.
    SceneLoader::LoadNow("login");
    Step(30);
    EXPECT_EQ(GameManager::instance, manager.Get());
    EXPECT_EQ(log.Count("HalvFramework StartUp"), 1);
    EXPECT_EQ(log.Count("trace InitGame"), 1);
    // The argument of MainFixedUpdate is a running time, not the length of one step: about thirty
    // frames take it past 0.9.
    EXPECT_GT(Eval<float>("physicsTime"), 0.9f);
}

TEST_F(StartUpTest, EventsAreDroppedUntilTheScriptsAreReady) {
    Boot({{"system/main.lua", kTracingMain}});
    // Neither this loss of focus nor the low memory signal after it shows up in the list below,
    // since SetInitialized has not been called yet.
    Application::NotifyFocus(false);
    Application::LowMemory().Fire();

    RunLua("GameManager.instance:SetInitialized()");
    Application::NotifyFocus(true);
    Application::NotifyPause(true);
    Application::LowMemory().Fire();
    // Shutting down adds the last two lines: the scripts hear of the quit before the network is
    // unloaded.
    ShutDown();
    EXPECT_THAT(LinesOf("event "), ElementsAre("OnApplicationFocus true", "OnApplicationPause true", "OnLowMemory nil",
                                               "OnApplicationQuit nil", "Network.Unload"));
    EXPECT_TRUE(log.Contains("~GameManager was destroyed"));
}

TEST_F(StartUpTest, AnErrorInTheMainScriptStopsTheStartButNotTheFrameCalls) {
    std::vector<LogEntry> errors;
    const Log::ListenerId listener = Log::AddListener([&](const LogEntry& entry) {
        if (entry.type != LogType::Log && entry.type != LogType::Warning) errors.push_back(entry);
    });
    // The functions are defined before the script fails, so MainInit and InitGame exist and could
    // be called. They must not be, while MainUpdate still runs in each of the two frames of the
    // boot.
    Boot({{"system/main.lua", R"(
        function MainUpdate() error("every frame") end
        function MainInit() print("not reached") end
        InitGame = MainInit
        error("broken")
    )"}});
    EXPECT_FALSE(log.Contains("not reached"));
    EXPECT_EQ(log.Count("every frame"), 2);
    // A script's error reads as Lua's message and traceback, with no place in the host.
    Log::RemoveListener(listener);
    // One error from loading the script and one from each of the two updates.
    ASSERT_EQ(errors.size(), 3u);
    for (const LogEntry& error : errors) {
        EXPECT_THAT(error.message, testing::HasSubstr("stack traceback:"));
        EXPECT_EQ(error.stack, "") << error.message;
    }
    EXPECT_TRUE(log.TakeError("broken") && log.TakeError("every frame"));
}

TEST_F(StartUpTest, TheSingletonsAndTheFacadesManagersStandSideBySide) {
    // Before the boot there is no main object to hold the manager, so the getter logs an error and
    // returns null.
    EXPECT_EQ(ResourceManager::Instance(), nullptr);
    EXPECT_TRUE(log.TakeError("Main 未初始化！"));

    Boot();
    std::vector<std::string> added;
    for (const Component* each : Facade::AppGameManager()->Components()) added.push_back(each->GetType().Name());
    // The panel manager comes with the interface's types, which another test of this program may have registered.
    std::vector<std::string> expected{"Transform",       "MusicManager",  "AudioSource",      "NetworkManager",
                                      "ResourceManager", "ThreadManager", "LevelLoadManager", "GameManager"};
    // Its place is right after Transform, ahead of the other managers.
    if (TypeRegistry::Get().Find("PanelManager")) expected.insert(expected.begin() + 1, "PanelManager");
    EXPECT_EQ(added, expected);
    // The singleton sits on the main object and the facade's manager on "GameManager", so these
    // are two distinct components of one type.
    EXPECT_EQ(Eval<std::string>("ResourceManager.Instance.name"), "==== Main ====");
    EXPECT_EQ(Eval<std::string>("LuaHelper.GetResManager().name"), "GameManager");
    // Each of the two level managers keeps its own level info, even for the same name.
    EXPECT_NE(View::GetLevelLoadManager()->GetLevelInfo("a"), LuaHelper::GetLevelLoadManager()->GetLevelInfo("a"));

    // After its manager is destroyed, the getter must supply a living one again.
    ResourceManager::Instance()->DestroyImmediate();
    EXPECT_TRUE(ResourceManager::Instance()->IsAlive());
}

TEST_F(StartUpTest, TheShaderClockWrapsOnlyAboveNinety) {
    // 89.75 + 0.25 gives exactly 90, which is kept; the next step would give 90.25 and reads 0.25
    // instead. Quarters are exact in binary floating point, so the values can be compared for
    // equality.
    MakeMain().globalShaderTime = 89.75f;
    Step(1, 0.25);
    EXPECT_EQ(Shader::Globals().GetFloat("g_time"), 90);
    Step(1, 0.25);
    EXPECT_EQ(Shader::Globals().GetFloat("g_time"), 0.25f);
}

}  // namespace
}  // namespace noxa::test
