/*
 * Plays through levels of a sample world by way of their Lua scripts and a simulated finger, and
 * checks what comes of it in the scene and the log. A test starts something in Lua whose callback
 * sets a Lua global, steps frames with Await until that global holds, and only then reads state
 * back through Eval or the scene. The waits matter because levels, figures and panels are ready
 * only when their callbacks run.
 */
#include "engine/gfx/cameras/camera.h"
#include "support/finger.h"
#include "support/pixel_test.h"
#include "support/world/sample_world.h"

namespace noxa {
namespace {

class SampleWorldTest : public test::SampleWorld {
protected:
    SampleWorldTest()
        : SampleWorld(960, 540,
                      {"scene/login", "scene/meadow", "scene/meadow_props", "actor/player", "ui/common", "ui/journal",
                       "uires/common", "uires/launch"}) {
        // The launcher's flag, which the scripts set while they load a level; this world has no launcher to read it.
        RunLua("GP_Launcher = {IsLoadingLevel = false}");
    }

    // The condition is Lua text, evaluated anew at each check. A global that no callback has set
    // yet is nil and counts as false, so a test may wait for a name that does not exist so far.
    void Await(const char* condition) {
        StepUntil([&] { return Eval(condition).IsTruthy(); });
    }

    // The result of Find is dereferenced at once, so the object must exist when this is called.
    void Click(const char* path) { finger.Click(*Ref(SceneObject::Find(path))); }
    static Vector3 Hero() { return Find<Transform>("Hero").Position(); }

    test::Finger finger{*this};
};

TEST_F(SampleWorldTest, ThePlayerLogsInCreatesARoleAndEnters) {
    RunLua("LuaHelper.GetLevelLoadManager():LoadLevelAsync('login')");
    Await("LuaHelper.GetLevelLoadManager():GetLevelInfo('login').isLoaded");
    RunLua("require('world/login').Start(function(role) entered = role end)");
    Click("LogIn");
    Click("Create/21");
    Step(20);
    test::KeepScreenshot("role_creation");
    EXPECT_TRUE(SceneObject::Find("Warden/Figure"));
    Click("Confirm");
    Click("Play");
    EXPECT_EQ(Eval<int>("entered.profession"), 21);
}

TEST_F(SampleWorldTest, TheHeroWalksByJoystickAndToATapOnTheGround) {
    // The update hook remembers whether the loading flag was ever seen set. By the time "ready"
    // holds the flag is down again, so reading it then could not show that it had been up.
    RunLua(R"(require('world/meadow').Enter(function() ready = true end)
              Frame.OnUpdate(function() loadMarked = loadMarked or GP_Launcher.IsLoadingLevel end))");
    Await("ready");
    EXPECT_TRUE(Eval<bool>("loadMarked and not GP_Launcher.IsLoadingLevel"));
    const Vector3 start = Hero();

    finger.Press({120, 110});
    finger.MoveTo({120, 170}, 15);
    test::KeepScreenshot("meadow");
    finger.Release();
    EXPECT_GT(Hero().z, start.z + 1);
    EXPECT_NEAR(Hero().x, start.x, 0.1f);

    // The goal lies 2 units in x from where the joystick walk ended, not from `start`, and the
    // camera is asked only now where that point is on the screen.
    const Vector3 goal = Hero() + Vector3(2, 0, 0);
    finger.Click(Camera::Main()->WorldToScreenPoint(goal));
    Step(25);
    EXPECT_THAT(Hero(), test::IsAt(goal, 0.7f));
}

// A figure whose object went without it being taken out of the game is reported in every frame, and those that came
// after it walk on all the same, each as far as it was sent and no farther.
TEST_F(SampleWorldTest, FiguresWalkOnPastOneWhoseObjectIsGone) {
    RunLua("require('world/meadow').Enter(function() ready = true end)");
    Await("ready");
    // Figures are stored in the order in which their callbacks run. The later checks therefore
    // compare each with its own entry in `starts`, not with an offset worked out from the loop.
    RunLua(R"(
        local Hero = require "world/hero"
        local home = require("world/meadow").hero.transform.position
        figures = {}
        for i = 1, 3 do
            LuaHelper.GetResManager():CreateSceneObject("actor/player", "Hero", function(object)
                object:SetActive(true)
                figures[#figures + 1] = Hero.New(object, home + Vector3.New(2 * i, 0, 0))
            end)
        end)");
    Await("#figures == 3");
    Step(2);
    // The three are sent 3, 4 and 5 units along z. The second loses its object in the same script,
    // before a frame has passed.
    RunLua(R"(
        starts = {}
        for i, figure in ipairs(figures) do
            starts[i] = figure.transform.position
            figure:WalkTo(starts[i] + Vector3.New(0, 0, 2 + i))
        end
        figures[2].transform.sceneObject:Destroy())");
    const auto walking = [&](int i) {
        SetGlobal("i", i);
        return Eval<bool>("figures[i].animator:GetBool('moving')");
    };
    Step(10);
    EXPECT_TRUE(walking(1));
    EXPECT_TRUE(walking(3));
    Step(50);
    for (const int i : {1, 3}) {
        EXPECT_FALSE(walking(i)) << i;
        EXPECT_NEAR(Eval<float>("(figures[i].transform.position - starts[i]).z"), 2.f + i, 0.15f) << i;
    }
    // 60 frames were stepped since the object was destroyed, so one report in each frame gives
    // about 60. The bound of 55 leaves some slack.
    EXPECT_GE(log.Count("The object has been destroyed"), 55);
    EXPECT_TRUE(log.TakeError("The object has been destroyed"));
}

TEST_F(SampleWorldTest, APanelWhoseFillFailsIsLoggedTakenDownAndCanBeOpenedAgain) {
    // The fill stores its panel before it raises the error, so that the test can still ask
    // afterwards whether that panel is alive.
    RunLua(R"(
        Panels = require "ui/panels"
        Panels.Open("Journal", Panels.Windows, function(panel)
            broken = panel
            error("the fill broke")
        end, function() failed = true end))");
    Await("failed");
    EXPECT_TRUE(log.TakeError("the fill broke"));
    Step();
    EXPECT_FALSE(Eval("Engine.IsAlive(broken)").IsTruthy());

    RunLua(R"(Panels.Open("Journal", Panels.Windows, function(panel) opened = panel end))");
    // While `opened` is nil the `and` stops there, so the field is not read from nil.
    Await("opened and opened.activeSelf");
}

}  // namespace
}  // namespace noxa
