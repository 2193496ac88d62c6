/*
 * Runs Lua scripts inside a game that the fixture boots and checks what comes back to C++:
 * results, log lines or a Lua error. A test hands Boot the scripts by name, then works with the
 * Lua state that the boot leaves running. Settings and seams are put in place before that call.
 * Globals set by one RunLua stay for the next, so a test builds its scene in steps and reads the
 * outcome with Eval.
 */
#include "engine/gfx/cameras/camera.h"
#include "engine/gfx/pipeline/render_pipeline.h"
#include "engine/os/files.h"
#include "engine/os/settings.h"
#include "engine/physics/collider.h"
#include "framework/lua/lua_component.h"
#include "framework/lua/lua_gc_async.h"
#include "framework/seams/platform_links.h"
#include "framework/startup/game_manager.h"
#include "framework/util/util.h"
#include "support/framework/framework_test.h"

namespace noxa::test {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::Optional;

class LuaHostTest : public FrameworkTest {
protected:
    LuaScriptMgr& host = LuaScriptMgr::Instance();
};

TEST_F(LuaHostTest, ScriptsAreFoundInAnyCaseAndAMissingOneIsEmpty) {
    // The names are packed in lower case and asked for in mixed case below. The length 3 is spelt
    // out because a string built from the bare literal would stop at its zero byte.
    Boot({{"ui/login.lua", "return 'login'"}, {"removed.lua", ""}, {"proto/a.pb", std::string("a\0b", 3)}});
    EXPECT_EQ(Eval<std::string>("require 'UI/Login'"), "login");
    EXPECT_TRUE(Eval<bool>("require 'removed'"));
    EXPECT_EQ(Eval<int>("#Util.GetFileBuffer('Proto/A.pb')"), 3);
    EXPECT_THAT(log.TakeErrors(), testing::IsEmpty());

    // A script that is nowhere acts like an empty one, and a missing file reads as an empty
    // string. Only the log tells, with one line for each name as it was asked for.
    EXPECT_TRUE(Eval<bool>("require 'Nowhere' and Util.GetFileBuffer('b.pb') == ''"));
    EXPECT_THAT(log.TakeErrors(), ElementsAre("No File :Nowhere.lua", "No File :b.pb"));
}

TEST_F(LuaHostTest, ALibraryThatIsAFolderIsRequiredByItsInitScript) {
    Boot({{"pl/init.lua", "return 'folder'"},
          {"pl/utils.lua", "return 'utils'"},
          {"both.lua", "return 'file'"},
          {"both/init.lua", "return 'folder'"}});
    // There is no pl.lua, so pl/init.lua is taken. A dot in a name steps into the folder, and
    // where a file and a folder share a name, the file wins.
    EXPECT_EQ(Eval<std::string>("require 'pl'"), "folder");
    EXPECT_EQ(Eval<std::string>("require 'pl.utils'"), "utils");
    EXPECT_EQ(Eval<std::string>("require 'both'"), "file");
    EXPECT_THAT(log.TakeErrors(), testing::IsEmpty());
}

TEST_F(LuaHostTest, ALibrarysOwnTestScriptRunsClean) {
    // A library and its tests that nobody on this project wrote, from the operating system's package.
    const auto read = [](const char* path) { return std::string(AsText(ReadFile(path))); };
    Boot({{"dkjson.lua", read("/usr/share/lua/5.1/dkjson.lua")},
          {"jsontest.lua", read("/usr/share/doc/lua-dkjson/examples/jsontest.lua")}});
    RunLua("dofile('jsontest.lua')");  // With no arguments, it tests dkjson.
    EXPECT_THAT(log.TakeErrors(), testing::IsEmpty());
    for (const std::string& line : log.Lines()) EXPECT_THAT(line, testing::Not(HasSubstr("isn't")));
}

TEST_F(LuaHostTest, TheProfilerSeesEachScriptBeforeItIsCompiled) {
    // Puts its assignment on the same line as the source, so the script's line numbers stay as
    // they were. Boot compiles the main script, so the seam has to be filled before it.
    struct Profiler : IScriptProfiler {
        Bytes InsertProfilerCode(Bytes source, std::string_view path) override {
            return ToBytes(Format("last = '{0}' {1}", path, AsText(source)));
        }
    };
    Seam<IScriptProfiler>::Fill(std::make_unique<Profiler>());
    Boot();
    EXPECT_EQ(Eval<std::string>("last"), "system/main");
}

TEST_F(LuaHostTest, CallsByNameGiveAllResultsOrLogWhyNot) {
    Boot();
    RunLua("Shop = {Buy = function(n) return n, n * 2 end, Fail = function() error('sold out') end}");
    EXPECT_THAT(Util::CallMethod("Shop(Clone)", "Buy", 4), Optional(ElementsAre(4, 8)));
    EXPECT_THAT(Util::CallMethod("Sh(Clone)op(Clone)(Clone)", "Buy", 1), Optional(ElementsAre(1, 2)));
    const std::string longName(140, 'S');
    RunLua(longName + " = Shop");
    EXPECT_THAT(Util::CallMethod(longName + "(Clone)", "Buy", 2), Optional(ElementsAre(2, 4)));
    // Scripts index the results from 0: the first call gives 4 and 8, the second 1 and 2, and 8 +
    // 1 is 9.
    EXPECT_EQ(Eval<int>("Util.CallMethod('Shop', 'Buy', 4)[1] + Util.CallMethod('Shop.Buy', 1)[0]"), 9);

    EXPECT_FALSE(Util::CallMethodFullName("Shop(Clone).Buy", 4));
    EXPECT_TRUE(log.Contains("Lua function Shop(Clone).Buy not exists"));
    EXPECT_FALSE(Util::CallMethod("Shop", "Fail"));
    EXPECT_TRUE(log.TakeError("sold out"));

    // Empty text or an error gives no result at all, while text that runs and returns nothing
    // gives one empty value, so a caller can tell the two apart.
    EXPECT_FALSE(Util::DoString(""));
    EXPECT_THAT(Util::DoString("local silent"), Optional(ElementsAre(Value())));
    EXPECT_FALSE(Util::DoString("error('typed')"));
    EXPECT_TRUE(log.TakeError("typed"));
    EXPECT_THROW(host.DoString("error('typed')"), ScriptError);
}

TEST_F(LuaHostTest, NothingIsCalledOnceAScriptHasDestroyedTheGameManager) {
    Boot();
    const Function kept = Eval<Function>("function() print('too late') end");
    SetGlobal("game", GameManager::instance->Owner());
    RunLua("function MainUpdate() Engine.Object.DestroyImmediate(game) end");
    // The manager goes away while this very call is still running Lua, so the shutdown must let
    // the script return. The function kept from before outlives it and must then do nothing.
    host.GetLuaFunction("MainUpdate")();

    EXPECT_FALSE(host.Inited());
    kept();
    host.Update();
    EXPECT_FALSE(host.CallLuaFunction("print", std::array{Value("too late")}));
    EXPECT_FALSE(log.Contains("too late"));
}

TEST_F(LuaHostTest, CamerasDriveTheCollectorEvenWhenAScriptDrawsOne) {
    Boot();
    Ref<Camera> camera = SceneObject::Create().AddComponent<Camera>();
    SceneObject::Create().AddComponent<LuaGCAsync>();
    SetGlobal("camera", camera);
    RunLua("camera:Render()");

    // With the automatic collector stopped, only steps that something asks for can free the inner
    // table, which nothing but the weak entry refers to.
    RunLua("collectgarbage('stop'); weak = setmetatable({{}}, {__mode = 'v'})");
    // Stops the collector again at each poll, since a step can set the automatic one going, and
    // the polling itself could then free the table.
    const Function isCollected = Eval<Function>("function() collectgarbage('stop'); return weak[1] == nil end");
    StepUntil([&] { return isCollected().IsTruthy(); });
    RunLua("camera:Render()");
}

TEST_F(LuaHostTest, AComponentPassesItsEventsOnWithTheCustomValues) {
    Boot();
    SceneObject& object = SceneObject::Create("Lamp");
    object.SetActive(false);
    SetGlobal("lamp", object.AddComponent<LuaComponent>());
    // The count leaves out the transform. The last three values are the custom ones: the type, a
    // value that no line here sets and that reads 0, and the string. Update and OnTriggerEnter
    // bring one argument of their own ahead of them, hence 4, and select(count - 2, ...) skips it.
    RunLua(R"(
        calls = {}
        for _, event in ipairs {"Awake", "OnEnable", "Start", "Update", "OnTriggerEnter", "OnDisable"} do
            lamp["SetLua" .. event .. "Func"](lamp, function(transform, ...)
                local count = select("#", ...)
                table.insert(calls, table.concat({event, transform.name, count, select(count - 2, ...)}, " "))
            end)
        end
        lamp:SetCustomType(1)
        lamp:SetCustomString("on")
    )");
    object.SetActive(true);
    Step();
    object.SendMessage("OnTriggerEnter", std::array{ToValue(SceneObject::Create().AddComponent<BoxCollider>())});
    object.SetActive(false);
    EXPECT_THAT(Eval<std::vector<std::string>>("calls"),
                ElementsAre("Awake Lamp 3 1 0 on", "OnEnable Lamp 3 1 0 on", "Start Lamp 3 1 0 on",
                            "Update Lamp 4 1 0 on", "OnTriggerEnter Lamp 4 1 0 on", "OnDisable Lamp 3 1 0 on"));
}

TEST_F(LuaHostTest, TheHelperKnowsTheGamesClassesAndPassesBytesWhole) {
    Boot();
    EXPECT_TRUE(Eval<bool>("LuaHelper.GetType('HalvFramework.LuaComponent') and not LuaHelper.GetType('Camera')"));
    RunLua(R"(LuaHelper.OnCallLuaFunc("a\0b", function(data) got = data end))");
    EXPECT_EQ(Eval<int>("#got"), 3);
    EXPECT_THAT(LuaError("LevelLoadManager.Instance:LoadLevel('a', true, true, true)"),
                HasSubstr("invalid arguments to method: HalvFramework.Manager.LevelLoadManager.LoadLevel"));
}

// Scripts come from mirrors: what they must not do is a Lua error, and the game goes on.
TEST_F(LuaHostTest, WhatScriptsMayNotDoIsALuaErrorAndTheFramesGoOn) {
    Settings::Set("LuaMemoryBudgetMB", "64");
    Boot({{"system/main.lua",
           "frames = 0 function MainUpdate() frames = frames + 1 end function InitGame() "
           "GameManager.luaInited = true GameManager.instance:SetInitialized() end"}});
    // Each attempt is paired with a part of its message. Forty strings of 8 MiB come to 320 MiB
    // against the budget of 64, and the number at the end keeps them distinct, since Lua stores
    // equal strings once. The nested coroutines pass the innermost error outwards through assert.
    const std::pair<const char*, const char*> attempts[] = {
        {"debug.getupvalue(debug.setupvalue, 4)", "getupvalue"},
        {"local f = string.dump(function() return 1 end) assert(load(f:sub(1, 9) .. 'x' .. f:sub(11)))", "mode"},
        {"local function Nest(n) if n > 0 then local ok, e = coroutine.resume(coroutine.create(Nest), n - 1) "
         "assert(ok, e) end end Nest(300000)",
         "too many nested coroutines"},
        {"local kept = {} for i = 1, 40 do kept[i] = string.rep('x', 8 * 1024 * 1024) .. i end", "not enough memory"},
        {"assert(io.open('/etc/passwd'))", "scripts may read only inside"},
        {"io.lines('/etc/passwd')", "scripts may read only inside"},
        {"package.loadlib('libluajit-5.1.so.2', 'luaopen_ffi')", "loadlib"},
        {"os.execute('true')", "execute"},
        {"io.popen('true')", "popen"},
    };
    for (const auto& [code, message] : attempts) {
        const int before = Eval<int>("frames");
        try {
            host.DoString(code);
            ADD_FAILURE() << code << " ran";
        } catch (const ScriptError& error) {
            EXPECT_THAT(error.what(), HasSubstr(message)) << code;
        }
        Step(2);
        EXPECT_EQ(Eval<int>("frames"), before + 2) << code;
    }
}

TEST_F(LuaHostTest, AScriptThatNamesItsOwnFileReadsOnlyWhereScriptsMay) {
    Boot();
    // Puts the folder data/game/lua on the disk. One ../ from there leads to data/game, which
    // scripts may read; three lead to home, which they may not.
    home.Write("data/game/lua/here.lua", "");
    home.Write("data/game/common.lua", "return 'common'");
    home.Write("outside.lua", "return 'outside'");
    home.Write("outside.txt", "secret");
    EXPECT_EQ(Eval<std::string>("dofile '../common'"), "common");
    for (const char* code : {"Util.GetFileBuffer('../../../outside.txt')", "dofile '../../../outside'",
                             "dofile '/etc/hostname'", "Util.GetFileBuffer('/etc/hostname')"}) {
        EXPECT_THAT(LuaError(code), HasSubstr("scripts may read only inside")) << code;
    }
}

TEST_F(LuaHostTest, OnlyThePackageMayHoldPrecompiledScripts) {
    LuaState compiler;
    const std::string compiled =
        FromValue<std::string>(compiler.DoString("return string.dump(function() return 9 end)"));
    Boot({{"packed.lua", compiled}});
    home.Write("data/game/lua/loose.lua", compiled);
    // The bytes are the same in both places, so only where they lie decides whether they run.
    EXPECT_EQ(Eval<int>("require 'packed'"), 9);
    EXPECT_THAT(LuaError("require 'loose'"), HasSubstr("wrong mode"));
}

}  // namespace
}  // namespace noxa::test
