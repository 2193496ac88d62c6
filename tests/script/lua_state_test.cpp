/*
 * Checks the Lua state as seen from C++: how scripts are found and loaded, how held functions and
 * callbacks are called, how errors come back, and when objects are released. Most tests evaluate a
 * script to get a handle and then use it from C++. Where control must come back into the test
 * while Lua is still running, a script calls a Probe, whose onRun does the work there. Loops with
 * tens of thousands of calls are there to make anything left on Lua's stack add up to a failure.
 */
#include <optional>
#include <thread>

#include "engine/reflect/registry.h"
#include "script/lua_callback.h"
#include "script/script_error.h"
#include "support/script/lua_fixture.h"

namespace noxa {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;

/// Lets a script reach back into the test.
struct Probe {
    static void Describe(TypeBuilder<Probe>& type) {
        // onRun must be set before a script calls Run, since calling an empty std::function
        // throws.
        type.Method(
            "Run", [](Probe& self) { self.onRun(); }, Scripted);
    }
    ~Probe() {
        // The hook is optional, and tests use it to learn when and on which thread the object
        // dies.
        if (onDestroy) onDestroy();
    }

    std::function<void()> onRun;
    std::function<void()> onDestroy;
};

using LuaStateTest = test::LuaTest;

TEST_F(LuaStateTest, ScriptsComeFromTheFirstSearchPathUnderTheirLowerCasedName) {
    // The file begins with a UTF-8 byte order mark, which must be skipped before Lua sees the
    // text.
    home.Write("download/ui/bag.lua", "\xEF\xBB\xBFreturn 'new'");
    home.Write("lua/ui/bag.lua", "return 'old'");
    const std::string broken = home.Write("lua/broken.lua", "\nreturn nil + 1");
    home.Write("lua/malformed.lua", "return (");
    Lua().Finder().AddSearchPath(home / "download");
    Lua().Finder().AddSearchPath(home / "lua");

    // The dot becomes a folder separator and the name is lower-cased. Both folders have this
    // script, and the one added first wins.
    EXPECT_EQ(Lua().Require("UI.Bag"), Value("new"));
    EXPECT_EQ(Lua().DoFile("ui/bag.lua"), Value("new"));
    EXPECT_EQ(Eval("dofile('ui/bag') .. loadfile('ui/bag')()"), Value("newnew"));
    EXPECT_THAT(LuaError("require 'broken'"), HasSubstr("broken.lua:2:"));
    EXPECT_THAT(LuaError("require 'malformed'"), HasSubstr("malformed.lua:1:"));
    EXPECT_THAT(LuaError("require 'absent'"), HasSubstr("no script 'absent'"));
    EXPECT_THROW(Lua().DoFile("absent"), ScriptError);

    EXPECT_EQ(Lua().Finder().Find("Broken"), broken);
    EXPECT_EQ(Lua().Finder().Find("broken", ""), std::nullopt);
    // An absolute name is not looked up in the search paths: it comes back lower-cased and with
    // its extension, although no such file exists.
    EXPECT_EQ(Lua().Finder().Find("/No/Such"), "/no/such.lua");
    EXPECT_EQ(Lua().Finder().Find(""), "");
}

TEST_F(LuaStateTest, TheReadHookSuppliesScriptsAndItsFailureReachesTheCaller) {
    const std::string compiled = Eval<std::string>("string.dump(function() return 8 end)");
    // The hook decides by name and receives it with its capitals, unlike a search on disk. Empty
    // bytes count as an empty script and not as a miss, so require gives true.
    Lua().Finder().SetReadHook([&](std::string_view name) {
        if (name == "locked") throw Error("the disk is locked");
        if (name == "vouched" || name == "loose") {
            return ScriptFinder::Script{.bytes = ToBytes(compiled), .mayBePrecompiled = name == "vouched"};
        }
        return ScriptFinder::Script{.bytes = name == "system/Main" ? ToBytes("return 7") : Bytes()};
    });
    EXPECT_EQ(Lua().Require("system/Main"), Value(7));
    EXPECT_EQ(Lua().Require("empty"), Value(true));
    EXPECT_THAT(LuaError("require 'locked'"), HasSubstr("the disk is locked"));
    // Only a source that vouches for its bytes may give a precompiled chunk.
    EXPECT_EQ(Lua().Require("vouched"), Value(8));
    EXPECT_THAT(LuaError("require 'loose'"), HasSubstr("wrong mode"));
    home.Write("lua/compiled.lua", compiled);
    // With the hook removed, scripts come from the search path again, and a file found there may
    // not be precompiled either.
    Lua().Finder().SetReadHook({});
    Lua().Finder().AddSearchPath(home / "lua");
    EXPECT_THAT(LuaError("dofile 'compiled'"), HasSubstr("wrong mode"));
}

TEST_F(LuaStateTest, DottedNamesFindFunctionsAndAMissWarns) {
    // Run is reachable only through __index, so the lookup has to respect metatables. The handler
    // on _G raises an error for unknown names, and a failed lookup must not let that error out.
    RunLua(R"(
        A = {B = setmetatable({}, {__index = {Run = function(n) return n + 1, nil, "more" end}}), n = 1, s = "x"}
        setmetatable(_G, {__index = function() error("undeclared") end}))");
    std::vector<Value> results;
    Lua().GetFunction("A.B.Run").Call(std::array{Value(1)}, &results);
    // The nil in the middle keeps its place among the results.
    EXPECT_THAT(results, ElementsAre(Value(2), Value(), Value("more")));

    // The path may not lead through a number or a string, even though Lua itself would find len on
    // a string, and it must end at a function: A.B is a table.
    for (const char* name : {"A.n.Run", "A.s.len", "A.B", "Z.B.Run", "Z", ""}) EXPECT_FALSE(Lua().GetFunction(name));
    EXPECT_TRUE(log.Contains("Lua function A.n.Run not exists"));
}

TEST_F(LuaStateTest, AHeldFunctionThatFailsThrowsWithItsTracebackAndLeavesLuaAsItWas) {
    const Function check = Eval<Function>("function(n) if n > 1 then error('too many: ' .. n) end return n, 'ok' end");
    // Whole numbers and fractions reach Lua by different ways.
    for (const bool fraction : {false, true}) {
        SCOPED_TRACE(fraction ? "fraction" : "whole number");
        const auto call = [&](int n) { return fraction ? check(n + 0.0) : check(n); };
        // Enough rounds that what a failed call left on Lua's stack would overflow it.
        for (int round = 0; round < 40'000; ++round) {
            try {
                call(2);
                ADD_FAILURE() << "the error was lost";
            } catch (const ScriptError& error) {
                if (round % 10'000 == 0) {
                    EXPECT_THAT(error.what(), testing::AllOf(HasSubstr("too many: 2"), HasSubstr("stack traceback:")));
                }
            }
            // A good call right after each failed one shows that the state is still usable. Of the
            // two results only the first is returned.
            ASSERT_EQ(call(1), Value(1));
        }
    }
}

TEST_F(LuaStateTest, NumbersReachAHeldFunctionInOrderFromOutsideAndFromWithinACall) {
    const Function describe = Eval<Function>("function(...) return table.concat({select('#', ...), ...}, ' ') end");
    auto probe = std::make_shared<Probe>();
    SetGlobal("probe", probe);
    Value within, withinOne;
    // Runs while Lua is in the middle of a call, where the arguments must not mix with what the
    // running script has on the stack.
    probe->onRun = [&] {
        within = describe(0.5, 2.0f);
        withinOne = describe(-0.25);
    };
    RunLua("probe:Run()");
    EXPECT_EQ(within, Value("2 0.5 2"));
    EXPECT_EQ(withinOne, Value("1 -0.25"));

    EXPECT_EQ(describe(), Value("0"));
    EXPECT_EQ(describe(-0.25), Value("1 -0.25"));
    EXPECT_EQ(describe(0.5, 2.0f), Value("2 0.5 2"));
    // The float is widened to a double before Lua prints it, which brings out the digits after
    // 0.1.
    EXPECT_EQ(describe(0.1f, -3.0, 1e300), Value("3 0.10000000149012 -3 1e+300"));
    // A function that returns nothing yields a nil value.
    EXPECT_EQ(Eval<Function>("function() end")(1.5), Value());
}

TEST_F(LuaStateTest, ACallbackGetsItsNumbersFromOutsideAndFromWithinACallAndLeavesNoResultBehind) {
    // Note returns three values on purpose, because a callback has to discard them.
    RunLua(
        "calls = 0; function Note(...) calls = calls + 1; last = table.concat({select('#', ...), ...}, ' '); "
        "return 1, 2, 3 end");
    const LuaCallback note(Lua().GetFunction("Note"));
    ASSERT_TRUE(note);
    auto probe = std::make_shared<Probe>();
    SetGlobal("probe", probe);
    std::string within;
    probe->onRun = [&] {
        note(0.5, 2.0f);
        within = Eval<std::string>("last");
    };
    RunLua("probe:Run()");
    EXPECT_EQ(within, "2 0.5 2");

    // Enough calls that even one result left on Lua's stack by each would overflow it.
    for (int i = 0; i < 70'000; ++i) note(-0.25);
    EXPECT_EQ(Eval<std::string>("last"), "1 -0.25");
    note(0.1f, -3.0, 1e300);
    EXPECT_EQ(Eval<std::string>("last"), "3 0.10000000149012 -3 1e+300");
    // One call from within the script, 70,000 in the loop and one after it.
    EXPECT_EQ(Eval<int>("calls"), 70'002);
}

TEST_F(LuaStateTest, ACallbackThatFailsThrowsWithItsTracebackAndOneOfAClosedStateDoesNothing) {
    const LuaCallback check(Eval<Function>("function(n) if n > 1 then error('too many: ' .. n) end ok = n end"));
    for (int round = 0; round < 40'000; ++round) {
        try {
            check(2.0);
            ADD_FAILURE() << "the error was lost";
        } catch (const ScriptError& error) {
            if (round % 10'000 == 0) {
                EXPECT_THAT(error.what(), testing::AllOf(HasSubstr("too many: 2"), HasSubstr("stack traceback:")));
            }
        }
        check(1.0);
    }
    EXPECT_EQ(Eval("ok"), Value(1));

    EXPECT_FALSE(LuaCallback(Function()));
    // A callback without a function tests as false, and calling it does nothing.
    LuaCallback{Function()}(1.0);

    // A callback may let go of itself and close its state while it runs.
    auto probe = std::make_shared<Probe>();
    SetGlobal("probe", probe);
    // Held in an optional so that it can be destroyed during its own call. The script goes on to
    // collectgarbage after the state was told to close, so the real closing has to wait for the
    // call to end.
    std::optional<LuaCallback> running(std::in_place, Eval<Function>("function() probe:Run(); collectgarbage() end"));
    probe->onRun = [&] {
        running.reset();
        CloseLua();
    };
    (*running)(1.0);
    EXPECT_FALSE(running);
    // Once the call is over, the closed state has given up its reference to the probe.
    EXPECT_EQ(probe.use_count(), 1);
    EXPECT_FALSE(check);
    check(1.0);
}

TEST_F(LuaStateTest, AHostObjectThatACallLetsGoOfIsDestroyedWhenTheCallEnds) {
    bool destroyed = false;
    auto probe = std::make_shared<Probe>();
    probe->onDestroy = [&] { destroyed = true; };
    // Moved, so that the state holds the only reference and the script alone decides when the
    // object dies.
    SetGlobal("probe", std::move(probe));
    const Function drop = Eval<Function>("function(n) probe = nil; collectgarbage(); return n end");
    EXPECT_EQ(drop(1.5), Value(1.5));
    EXPECT_TRUE(destroyed);
}

TEST_F(LuaStateTest, TheHostReadsAndWritesTables) {
    const std::shared_ptr<ScriptObject> table = Lua().NewTable();
    table->Set("name", "sword");
    SetGlobal("item", Value(table));
    RunLua("item[1], item[2] = item.name, 2");
    // Elements covers only the numbered part, in order, while Entries below also counts the key
    // "name".
    EXPECT_THAT(table->Elements(), ElementsAre(Value("sword"), Value(2)));
    EXPECT_EQ(table->Entries().size(), 3u);
    EXPECT_EQ(table->Get(2), Value(2));
    // A null key becomes nil, which Lua does not accept as a table key.
    EXPECT_THROW(table->Set(nullptr, 1), ScriptError);
}

TEST_F(LuaStateTest, PrintWritesOneLogLineAndOddErrorsHaveAText) {
    RunLua("print('{0}', nil, 2)");
    // The braces must come through as they are and not be taken for a placeholder of the log's
    // format.
    EXPECT_TRUE(log.Contains("{0}\tnil\t2"));
    EXPECT_THAT(LuaError("error({})"), HasSubstr("table value"));
    EXPECT_THAT(LuaError("error(setmetatable({}, {__tostring = function() return 'custom' end}))"),
                HasSubstr("custom"));
}

TEST_F(LuaStateTest, AFunctionIsReleasedWithItsLastHandleOnAnyThread) {
    // The table holds its values weakly, so its entry lasts only as long as the function that has
    // captured the same table.
    RunLua("kept = setmetatable({}, {__mode = 'v'})");
    const auto make = [this] {
        return Eval<Function>("(function(t) kept[1] = t; return function() return t end end){}");
    };
    const auto isKept = [this] {
        // Without a full collection first, the entry could still be there after the handle is
        // gone.
        Lua().CollectGarbage();
        return !Eval("kept[1]").IsNil();
    };

    Function function = make();
    EXPECT_TRUE(isKept());
    function.Dispose();
    EXPECT_FALSE(isKept());

    function = make();
    // Joined before the check, so the release on the other thread is certain to have happened.
    std::jthread([&] { function.Dispose(); }).join();
    EXPECT_FALSE(isKept());
}

TEST_F(LuaStateTest, AScriptMayCloseItsStateAndReleaseItsOwnHandle) {
    auto probe = std::make_shared<Probe>();
    SetGlobal("probe", probe);
    Function running = Eval<Function>("function() probe:Run(); collectgarbage(); return 'finished' end");
    const Function other = Eval<Function>("function() return 1 end");
    // Releases the handle of the function that is running and closes its state underneath it. The
    // call must still finish and deliver its result; only afterwards do the other handles test as
    // false and return nil.
    probe->onRun = [&] {
        running.Dispose();
        CloseLua();
    };

    EXPECT_EQ(running(), Value("finished"));
    EXPECT_FALSE(other);
    EXPECT_TRUE(other().IsNil());
    EXPECT_TRUE(other(1.5).IsNil());
    EXPECT_EQ(probe.use_count(), 1);
}

TEST_F(LuaStateTest, WhatTheCollectorThreadFreesIsDestroyedByTheOwner) {
    LuaState& lua = Lua();
    // Comes before the second thread starts to step the collector.
    lua.AllowCollectorThread();
    std::atomic<int> onOwner = 0, elsewhere = 0;
    {
        const std::jthread collector([&](std::stop_token stop) {
            for (; !stop.stop_requested(); std::this_thread::yield()) lua.StepCollector(10);
        });
        for (int i = 0; i < 200; ++i) {
            // Each probe is moved into a table that is garbage as soon as the call returns, so
            // either thread may be the one to free it.
            auto probe = std::make_shared<Probe>();
            probe->onDestroy = [&] { ++(MainThread::IsCurrent() ? onOwner : elsewhere); };
            Eval<Function>("function(probe) return {probe} end")(std::move(probe));
        }
    }
    // The block above has stopped and joined the collector thread, so this last collection on the
    // owner's thread makes the counts final.
    lua.CollectGarbage();
    EXPECT_EQ(onOwner, 200);
    EXPECT_EQ(elsewhere, 0);
}

}  // namespace
}  // namespace noxa
