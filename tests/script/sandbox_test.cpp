/*
 * Checks the bounds that the script state sets: which library functions are absent, that only
 * source text loads, how deep coroutines nest, how much memory a script gets, and which files it
 * reaches through io and SQLite. Refused calls mostly stand next to allowed ones, so a bound that
 * shut out everything would fail as well. Lua snippets assert most results themselves, and
 * LuaError, Eval and ScriptError bring the rest over to C++.
 */
#include <filesystem>

#include "support/script/lua_fixture.h"

namespace noxa {
namespace {

using testing::HasSubstr;

using SandboxTest = test::LuaTest;

TEST_F(SandboxTest, ScriptsCanNeitherLoadNativeCodeNorStartProcessesNorLeave) {
    // The entry in package.loaded is checked apart from the field jit.util, because require
    // returns whatever is found there.
    for (const char* withheld :
         {"package.loadlib", "os.execute", "io.popen", "os.exit", "os.getenv", "os.remove", "os.rename", "os.tmpname",
          "io.tmpfile", "debug.getregistry", "debug.getupvalue", "debug.setupvalue", "debug.getlocal", "debug.sethook",
          "debug.getmetatable", "debug.setmetatable", "jit.util", "jit.attach", "package.loaded['jit.util']"}) {
        EXPECT_TRUE(Eval<bool>(Format("{0} == nil", withheld))) << withheld;
    }
    EXPECT_THAT(LuaError("require 'jit.util'"), HasSubstr("not found"));
    // The preloaded modules and the finder: no searcher of native libraries.
    EXPECT_EQ(Eval<int>("#package.loaders"), 2);
    // The library of the system's interpreter would hand a script the foreign function interface.
    EXPECT_THAT(LuaError("package.loadlib('libluajit-5.1.so.2', 'luaopen_ffi')"), HasSubstr("loadlib"));
    // The useful rest has to stay. Comparing require('debug') with the global makes sure that
    // require does not hand out a fuller table than the one scripts see.
    EXPECT_TRUE(Eval<bool>("require('debug') == debug and os.time() > 0 and os.clock() >= 0 and io.write ~= nil"));
}

TEST_F(SandboxTest, DebugGivesTracebacksAndWhereACallerIsButNoOriginal) {
    // The field is nil, so the call fails, and Lua's message names the field.
    EXPECT_THAT(LuaError("return debug.getupvalue(debug.setupvalue, 4)"), HasSubstr("getupvalue"));
    EXPECT_THAT(Eval<std::string>("debug.traceback('here')"), HasSubstr("stack traceback"));
    EXPECT_EQ(Eval<int>("\n\n(function() return debug.getinfo(1, 'l').currentline end)()"), 3);
    EXPECT_TRUE(Eval<bool>("debug.getinfo(1, 'S').what == 'main' and debug.getinfo(print).what == 'C'"));

    // On a stack lie the originals of what scripts have, and the host's own functions: none of them is handed out.
    RunLua(R"(
        local function CheckStack(thread, first)
            local found = 0
            for level = first, 20 do
                local info = thread and debug.getinfo(thread, level, "fS") or debug.getinfo(level, "fS")
                if info and info.what == "C" then found = found + 1 assert(info.func == nil, level) end
            end
            assert(found > 0)
        end
        local outer
        outer = coroutine.create(function()
            local inner = coroutine.wrap(function() CheckStack(outer, 0) CheckStack(nil, 0) end)
            inner()
        end)
        assert(coroutine.resume(outer))
        assert(load(function() CheckStack(nil, 0) return nil end))
    )");
}

TEST_F(SandboxTest, OnlySourceTextIsLoaded) {
    // The altered copy changes only byte 21, wrapping 255 to 0, so its start still marks it as
    // bytecode. Mode "b" asks for bytecode outright and must still be refused. The reader then
    // delivers the chunk in two pieces, the first of 4 bytes, and ends it with the nil that
    // table.remove gives for an empty list. The last lines show that arguments, mode "t" and an
    // environment still work for text.
    RunLua(R"(
        local compiled = string.dump(function() return 1 end)
        local altered = compiled:sub(1, 20) .. string.char((compiled:byte(21) + 1) % 256) .. compiled:sub(22)
        for _, chunk in ipairs{compiled, altered} do
            for _, loader in ipairs{load, loadstring} do
                local none, message = loader(chunk, "x", "b")
                assert(none == nil and message:find("wrong mode"), message)
            end
            local parts = {chunk:sub(1, 4), chunk:sub(5)}
            assert(load(function() return table.remove(parts, 1) end) == nil)
        end
        assert(load("return ...", "=text")(5) == 5 and loadstring("return 6")() == 6)
        assert(load("return x", "=text", "t", {x = 7})() == 7))");
}

TEST_F(SandboxTest, CoroutinesNestOnlySoDeepWithAClearError) {
    // Each level resumes a new coroutine from within the one before, once through resume and once
    // through wrap, so a depth of 150 has to work and 300000 has to end in an error that pcall
    // catches. Level 0 in error keeps the message from getting a position added on every way up.
    // The later lines check ordinary behaviour: 1 comes back as 2, an error value that is a table
    // arrives as the same kind of table, and the nil in the middle still counts, giving true, 1,
    // nil and 3.
    RunLua(R"(
        local function Nest(depth, wrapped)
            if depth == 0 then return "bottom" end
            local body = function() return Nest(depth - 1, wrapped) end
            if wrapped then return coroutine.wrap(body)() end
            local ok, result = coroutine.resume(coroutine.create(body))
            if not ok then error(result, 0) end
            return result
        end
        for _, wrapped in ipairs{false, true} do
            assert(Nest(150, wrapped) == "bottom")
            local ok, message = pcall(Nest, 300000, wrapped)
            assert(not ok and message:find("too many nested coroutines"), message)
        end
        local routine = coroutine.wrap(function(a) local b = coroutine.yield(a + 1) error({b}) end)
        assert(routine(1) == 2)
        local ok, problem = pcall(routine, 5)
        assert(not ok and problem[1] == 5)
        assert(select("#", coroutine.resume(coroutine.create(function() return 1, nil, 3 end))) == 4))");
}

TEST_F(SandboxTest, AScriptBeyondTheMemoryBudgetGetsAnErrorAndTheStateGoesOn) {
    // The budget is 64 MiB, while the loops below try to keep 40 strings of 8 MiB, or 320 MiB.
    Lua().SetMemoryBudget(64 << 20);
    // Adding i makes each string different. Lua keeps equal strings only once, so without it the
    // table would hold one string 40 times and stay within the budget.
    const Function grow = Eval<Function>(R"(function()
        local kept = {}
        for i = 1, 40 do kept[i] = string.rep("x", 8 * 1024 * 1024) .. i end
    end)");
    // Repeated so that a state damaged by the first failure would show in the next. These calls
    // come from C++ and throw, while the one below fails inside a script and is matched by its
    // message.
    for (int attempt = 0; attempt < 3; ++attempt) EXPECT_THROW(grow(), ScriptError);
    EXPECT_THAT(LuaError("local kept = {} for i = 1, 40 do kept[i] = string.rep('y', 8 * 1024 * 1024) .. i end"),
                HasSubstr("not enough memory"));
    // What the failed calls held is free again for the next.
    EXPECT_EQ(Eval<int>("#string.rep('z', 16 * 1024 * 1024)"), 16 << 20);
}

TEST_F(SandboxTest, FilesOpenOnlyInsideTheDataFolderAndToReadInsideThePackage) {
    package.Write("notes.txt", "installed");
    // This file lies beside the data folder, not in it.
    home.Write("outside.txt", "secret");
    std::filesystem::create_directories(home / "data");
    // The link leads from inside the data folder back to its parent. The path
    // data/link/outside.txt therefore begins like an allowed one but names the file outside, so
    // comparing only the text of paths would let it through.
    std::filesystem::create_directory_symlink(home.Path(), home / "data/link");
    SetGlobal("data", home / "data");
    SetGlobal("installed", package.Path());
    SetGlobal("outside", home / "outside.txt");
    // Switching the output back to io.stdout leaves out.txt no longer the default. Mode "r+" also
    // allows writing, so it is refused in the package although plain reading works there. io.open
    // reports a refusal through its results, whereas io.lines, io.input and io.output raise an
    // error, hence the pcall.
    RunLua(R"(
        local file = assert(io.open(data .. "/saved.txt", "w"))
        file:write("one\ntwo\n")
        file:close()
        local lines = {}
        for line in io.lines(data .. "/saved.txt") do lines[#lines + 1] = line end
        assert(table.concat(lines, ",") == "one,two")
        assert(io.open(installed .. "/notes.txt"):read("*a") == "installed")
        io.output(data .. "/out.txt")
        io.output(io.stdout)

        local refused = {
            {outside, "r"}, {"/etc/passwd", "rb"}, {data .. "/../outside.txt", "r"}, {data .. "/link/outside.txt", "r"},
            {installed .. "/notes.txt", "r+"}, {installed .. "/new.txt", "w"}, {data .. "/../new.txt", "a"},
        }
        for _, case in ipairs(refused) do
            local none, message, code = io.open(case[1], case[2])
            assert(none == nil and message:find("scripts may") and code == 13, case[1])
        end
        for _, call in ipairs{function() io.lines(outside) end, function() io.input(outside) end,
                              function() io.output(installed .. "/notes.txt") end} do
            local ok, message = pcall(call)
            assert(not ok and message:find("scripts may"), message)
        end)");

    RunLua(R"(
        local db = assert(sqlite3.open(data .. "/game.db"))
        assert(db:exec("CREATE TABLE t(x); ATTACH DATABASE '" .. data .. "/other.db' AS other") == sqlite3.OK)
        for _, sql in ipairs{"ATTACH DATABASE '" .. installed .. "/copy.db' AS copy", "ATTACH ('/tmp/' || 'x.db') AS x",
                             "VACUUM INTO '" .. data .. "/../copy.db'", "PRAGMA temp_store_directory = '/tmp'"} do
            assert(db:exec(sql) == sqlite3.AUTH, sql)
        end
        db:close()
        assert(sqlite3.open(installed .. "/notes.txt", sqlite3.OPEN_READONLY))
        for _, case in ipairs{{outside}, {installed .. "/new.db"}, {"file:" .. data .. "/game.db"}} do
            local none, code, message = sqlite3.open(case[1])
            assert(none == nil and code == sqlite3.PERM and message:find("scripts may"), case[1])
        end)");
    // The error code alone would not show whether a file had been made before the refusal.
    EXPECT_FALSE(std::filesystem::exists(home / "copy.db"));
    EXPECT_FALSE(std::filesystem::exists(package / "copy.db"));
}

}  // namespace
}  // namespace noxa
