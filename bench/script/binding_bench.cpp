/*
 * Measures what the binding layer costs over the plain Lua C API, for a method call, a property
 * read and a call from C++ into Lua. For the first two, the same Lua loop runs over a bound
 * `Counter` and over a userdata wired up by hand. The third calls one Lua function through
 * `LuaCallback` and through a registry reference. All end in `Measure`, which checks allocations
 * before it compares times.
 */
#include <cstring>
#include <lua.hpp>

#include "engine/core/format.h"
#include "harness.h"
#include "script/lua_callback.h"
#include "script/lua_state.h"

namespace noxa {
namespace {

constexpr int kCalls = 300'000;
constexpr int kRuns = 15;
constexpr const char* kHandWritten = "Counter";

struct Counter {
    static void Describe(TypeBuilder<Counter>& type) {
        type.Method("Add", &Counter::Add, Scripted).Property("Total", &Counter::Total, Scripted);
    }

    void Add(double amount) { total += amount; }
    double Total() const { return total; }

    double total = 1;
};

// Raises a Lua error unless the first argument is a userdata with the hand-made metatable, so the
// cast is reached only with a `Counter`.
Counter& CheckCounter(lua_State* lua) {
    return *static_cast<Counter*>(luaL_checkudata(lua, 1, kHandWritten));
}

int AddByHand(lua_State* lua) {
    CheckCounter(lua).Add(luaL_checknumber(lua, 2));
    return 0;
}

int IndexByHand(lua_State* lua) {
    const Counter& counter = CheckCounter(lua);
    // Returning no results makes the read of any other key nil.
    if (std::strcmp(luaL_checkstring(lua, 2), "Total") != 0) return 0;
    lua_pushnumber(lua, counter.Total());
    return 1;
}

bench::Sides Measure(const std::function<void()>& ours, const std::function<void()>& floor) {
    // An untimed run first, so that one-time allocations are not counted below.
    ours();
    bench::Require(bench::CountAllocations(ours) == 0, "nothing is allocated on the host's heap");
    return bench::Compare(ours, floor, kRuns);
}

/// Runs a statement on `counter` in a loop, for a bound counter and for one whose `__index` is on top of the stack.
bench::Sides MeasureLoop(LuaState& state, std::string_view statement) {
    lua_State* lua = state.Native();
    // Built in memory that Lua owns and frees. No `__gc` is set, which is fine as long as
    // `Counter` has a trivial destructor.
    new (lua_newuserdata(lua, sizeof(Counter))) Counter();
    luaL_newmetatable(lua, kHandWritten);
    // The stack now holds the caller's `__index`, the userdata and the metatable, so -3 is the
    // `__index`. The calls that follow consume the copy, the metatable and the userdata, and the
    // last pop removes the original.
    lua_pushvalue(lua, -3);
    lua_setfield(lua, -2, "__index");
    lua_setmetatable(lua, -2);
    lua_setglobal(lua, "byHand");
    lua_pop(lua, 1);
    state.SetGlobal("bound", ToValue(std::make_shared<Counter>()));

    const auto loopOver = [&](std::string_view global) {
        // The global is read once into a local, so the 300,000 rounds time the statement and not
        // the lookup of the global.
        const Function loop = FromValue<Function>(state.DoString(Format(
            "return function() local counter, sum = {0}, 0; for i = 1, {1} do {2} end end", global, kCalls, statement)));
        return [loop] { loop(); };
    };
    return Measure(loopOver("bound"), loopOver("byHand"));
}

BENCH_ROW(lua_method, 1.0) {
    LuaState state;
    lua_newtable(state.Native());
    lua_pushcfunction(state.Native(), AddByHand);
    lua_setfield(state.Native(), -2, "Add");
    return MeasureLoop(state, "counter:Add(i)");
}

BENCH_ROW(lua_property, 1.25) {
    LuaState state;
    // Here `__index` is a function that runs at each read, whereas the method row uses a table
    // that Lua searches itself.
    lua_pushcfunction(state.Native(), IndexByHand);
    return MeasureLoop(state, "sum = sum + counter.Total");
}

BENCH_ROW(lua_callback, 1.1) {
    LuaState state;
    state.DoString("local sum = 0; function Tick(seconds) sum = sum + seconds end");
    const LuaCallback tick(state.GetFunction("Tick"));
    lua_State* lua = state.Native();
    lua_getglobal(lua, "Tick");
    const int reference = luaL_ref(lua, LUA_REGISTRYINDEX);

    return Measure(
        [&] {
            for (int i = 0; i < kCalls; ++i) tick(0.5);
        },
        [&] {
            for (int i = 0; i < kCalls; ++i) {
                lua_rawgeti(lua, LUA_REGISTRYINDEX, reference);
                lua_pushnumber(lua, 0.5);
                // A failed call leaves its message on the stack, which would pile up over the
                // loop.
                if (lua_pcall(lua, 1, 0, 0) != 0) lua_pop(lua, 1);
            }
        });
}

}  // namespace
}  // namespace noxa
