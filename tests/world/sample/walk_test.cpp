#include "engine/gfx/cameras/camera.h"
#include "support/finger.h"
#include "support/pixel_test.h"
#include "support/world/sample_world.h"

namespace noxa {
namespace {

class SampleWorldTest : public test::SampleWorld {
protected:
    SampleWorldTest()
        : SampleWorld(960, 540, {"scene/login", "scene/meadow", "scene/meadow_props", "actor/player", "ui/common",
                                 "ui/journal", "uires/common"}) {}

    void Await(const char* condition) {
        StepUntil([&] { return Eval(condition).IsTruthy(); });
    }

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
    RunLua("require('world/meadow').Enter(function() ready = true end)");
    Await("ready");
    const Vector3 start = Hero();

    finger.Press({120, 110});
    finger.MoveTo({120, 170}, 15);
    test::KeepScreenshot("meadow");
    finger.Release();
    EXPECT_GT(Hero().z, start.z + 1);
    EXPECT_NEAR(Hero().x, start.x, 0.1f);

    const Vector3 goal = Hero() + Vector3(2, 0, 0);
    finger.Click(Camera::Main()->WorldToScreenPoint(goal));
    Step(25);
    EXPECT_THAT(Hero(), test::IsAt(goal, 0.7f));
}

TEST_F(SampleWorldTest, APanelWhoseFillFailsIsLoggedTakenDownAndCanBeOpenedAgain) {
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
    Await("opened and opened.activeSelf");
}

}  // namespace
}  // namespace noxa
