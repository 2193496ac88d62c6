
#include "engine/gfx/device/screen.h"
#include "engine/scene/application.h"
#include "engine/scene/scene_object.h"
#include "support/engine_test.h"
#include "support/programs.h"
#include "support/virtual_display.h"

namespace noxa::test {
namespace {

std::vector<std::string> focusNotices, pauseNotices;

/// Writes down what the window tells the components.
class Watcher final : public Component {
    void OnApplicationFocus(bool focused) override { focusNotices.push_back(focused ? "focus" : "blur"); }
    void OnApplicationPause(bool paused) override { pauseNotices.push_back(paused ? "pause" : "resume"); }
};

class Window : public EngineTest {
protected:
    Window() {
        focusNotices.clear();
        pauseNotices.clear();
        SceneObject::Create().AddComponent<Watcher>();
        Screen::Open({.width = 320, .height = 200});
        Step();
    }
    ~Window() override { ShutDown(); }

    /// Runs an X client against the window.
    static void Tell(std::vector<std::string> command) {
        command.insert(command.begin(), {"xdotool", "search", "--sync", "--name", "Noxa"});
        Output(std::move(command));
    }
    void StepUntilHeard(const std::vector<std::string>& notices, size_t count) {
        StepUntil([&] { return notices.size() >= count; });
    }

    VirtualDisplay display;
};

TEST_F(Window, TellsTheComponentsWhenItGainsAndLosesFocus) {
    Tell({"windowfocus", "--sync"});
    StepUntilHeard(focusNotices, 1);
    EXPECT_TRUE(Application::IsFocused());
    // To no window at all.
    Output({"xdotool", "windowfocus", "0"});
    StepUntilHeard(focusNotices, 2);
    EXPECT_THAT(focusNotices, testing::ElementsAre("focus", "blur"));
    EXPECT_THAT(pauseNotices, testing::IsEmpty());
    EXPECT_FALSE(Application::IsFocused());
}

TEST_F(Window, PausesWhileMinimisedAndResumesOnce) {
    // A window manager minimises a window by unmapping it, and restores it by mapping it again.
    Tell({"windowunmap", "--sync"});
    StepUntilHeard(pauseNotices, 1);
    Tell({"windowmap", "--sync"});
    StepUntilHeard(pauseNotices, 2);
    Step(3);
    EXPECT_THAT(pauseNotices, testing::ElementsAre("pause", "resume"));
}

}  // namespace
}  // namespace noxa::test
