#pragma once

#include "framework/startup/main_root.h"
#include "support/resources/loader_test.h"
#include "support/script/lua_fixture.h"

namespace noxa::test {

/// Packs scripts, by paths such as "ui/login.lua", into the script package of the data folder. Unless they are among
/// them, "system/global.lua" is empty and "system/main.lua" defines the host's five functions, of which "InitGame"
/// declares the scripts ready.
void InstallScripts(Files scripts);

/// A test of the running framework. `RunLua` and its siblings use the game's own Lua state once there is one.
///
///     Install({{"ui/login", {{"Panel.template", "..."}}}});  // Only if the test needs bundles.
///     Boot({{"ui/login.lua", "..."}});
///     RunLua("require 'ui/login'");
class FrameworkTest : public LoaderTest, public LuaRunner {
protected:
    FrameworkTest();

    /// The object "==== Main ====", which is all that the singleton managers need.
    Main& MakeMain();
    /// Makes that and "GlobalGenerator", so that the managers exist; Lua boots in the next frame.
    void StartUp();
    /// Installs the scripts, starts up, and steps until "InitGame" has run.
    void Boot(Files scripts = {});

private:
    LuaState* HostState() override;
};

}  // namespace noxa::test
