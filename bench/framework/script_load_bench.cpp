/*
 * Measures loading two thousand Lua modules from the written package through the script manager,
 * against running the same sources straight from memory in a bare Lua state. The sources are
 * generated and packed once, outside the measured work; each run then creates a state, loads every
 * module and drops the state.
 */
#include "engine/core/format.h"
#include "engine/os/files.h"
#include "framework/data/file_package.h"
#include "framework/util/util.h"
#include "harness.h"
#include "resources/base/patcher_util.h"
#include "script/lua_state.h"
#include "support/test_engine.h"

namespace noxa::bench {
namespace {

constexpr int kScripts = 2000;
constexpr int kFunctionsEach = 12;

/// A module of about 3 kB, the size of a small screen's script.
std::string Module(int number) {
    std::string source = Format("local Panel = {{id = {0}}}\n", number);
    for (int function = 0; function < kFunctionsEach; ++function) {
        // The name and the threshold vary: function 3 of module 5 is Refresh3 and compares with 8.
        source += Format(R"(
function Panel:Refresh{0}(items, limit)
    local shown = 0
    for index, item in ipairs(items) do
        if item.level >= {1} and shown < limit then
            self.rows[index].text = "Item " .. item.name
            shown = shown + 1
        end
    end
    return shown
end
)",
                         function, number + function);
    }
    // The global counter lets the row prove that every module's body ran.
    return source + "loaded = (loaded or 0) + 1\nreturn Panel\n";
}

BENCH_ROW(script_load, 1.5) {
    test::TestEngine engine;
    std::vector<std::string> names;
    std::vector<std::pair<std::string, Bytes>> files;
    for (int number = 0; number < kScripts; ++number) {
        // Twenty panels to a folder: panel 45 is ui/screen2/panel45.
        names.push_back(Format("ui/screen{0}/panel{1}", number / 20, number));
        files.emplace_back(names.back() + ".lua", ToBytes(Module(number)));
    }
    // Added after the panels, so that files[number] and names[number] still belong together, which
    // the memory side relies on.
    files.emplace_back("system/global.lua", Bytes());
    files.emplace_back("system/main.lua", ToBytes("function MainInit() end"));
    // Has to be on disk before the host first starts.
    WriteFileAtomically(JoinPath(Util::DataPath(), GP_Util::LuaPackageName()), FilePackage::Build(files));

    // Each side makes a state of its own, since a script is only required once.
    LuaScriptMgr& host = LuaScriptMgr::Instance();
    const auto fromPackage = [&] {
        host.Start();
        for (const std::string& name : names) host.Require(name);
        Require(host.DoString("return loaded") == kScripts, "every script ran");
        host.Destroy();
    };
    const auto fromMemory = [&] {
        LuaState lua;
        const auto modules = lua.NewTable();
        for (int number = 0; number < kScripts; ++number) {
            // Storing what each module returns keeps it alive until the state ends, as the cache
            // of Lua's require does.
            modules->Set(names[number], lua.DoString(AsText(files[number].second), names[number]));
        }
    };
    return Compare(fromPackage, fromMemory);
}

}  // namespace
}  // namespace noxa::bench
