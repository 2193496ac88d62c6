#pragma once

#include "engine/os/environment.h"
#include "engine/os/settings.h"
#include "engine/scene/application.h"
#include "support/engine_test.h"
#include "support/launcher/launcher_rig.h"
#include "support/programs.h"
#include "support/script/lua_fixture.h"

namespace noxa::test {

class LauncherTest : public EngineTest, public LauncherRig, public LuaRunner {
protected:
    LauncherTest() : LauncherRig(static_cast<TestEngine&>(*this)) {}
    ~LauncherTest() override {
        CloseLua();
        ShutDown();
    }

    /// For tests of failures, whose lines are too many to claim one by one.
    void ExpectErrors() { log.IgnoreErrors(""); }

    void AwaitQuit() { StepUntil(&Application::QuitRequested); }
};

}  // namespace noxa::test
