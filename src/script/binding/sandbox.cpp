#include "script/binding/sandbox.h"

#include <cerrno>
#include <initializer_list>
#include <string>
#include <string_view>

#include "script/binding/lua_api.h"
#include "script/script_files.h"

namespace noxa {
namespace {

// Maps the name of each replaced function to the original.
constexpr const char* kOriginals = "noxa.originals";

void PushOriginal(lua_State* lua, const char* name) {
    lua_getfield(lua, LUA_REGISTRYINDEX, kOriginals);
    lua_getfield(lua, -1, name);
    lua_remove(lua, -2);
}

/// Calls the original of `name` with the whole stack and returns all its results.
int CallOriginal(lua_State* lua, const char* name) {
    PushOriginal(lua, name);
    lua_insert(lua, 1);
    lua_call(lua, lua_gettop(lua) - 1, LUA_MULTRET);
    return lua_gettop(lua);
}

/// Raises a Lua error when scripts may not open the path so. The refusal's text is made and gone before the error
/// unwinds.
void CheckMayOpen(lua_State* lua, std::string_view path, bool writing) {
    bool refused = false;
    if (const auto refusal = script_files::Refusal(path, writing)) {
        PushText(lua, *refusal);
        refused = true;
    }
    if (refused) lua_error(lua);
}

bool IsReadOnly(std::string_view mode) {
    return mode == "r" || mode == "rb";
}

int OpenFile(lua_State* lua) {
    const std::string_view path = CheckText(lua, 1);
    const bool writing = !IsReadOnly(luaL_optstring(lua, 2, "r"));
    // As for a file that the system refuses: nil, the reason and its number.
    if (const auto refusal = script_files::Refusal(path, writing)) {
        lua_pushnil(lua);
        PushText(lua, *refusal);
        lua_pushinteger(lua, EACCES);
        return 3;
    }
    return CallOriginal(lua, "io.open");
}

int Lines(lua_State* lua) {
    if (!lua_isnoneornil(lua, 1)) CheckMayOpen(lua, CheckText(lua, 1), false);
    return CallOriginal(lua, "io.lines");
}

template <bool Writing>
int DefaultFile(lua_State* lua) {
    if (lua_type(lua, 1) == LUA_TSTRING) CheckMayOpen(lua, TextAt(lua, 1), Writing);
    return CallOriginal(lua, Writing ? "io.output" : "io.input");
}

/// `load` and `loadstring` with the mode fixed to source text: a precompiled chunk is run as it stands, and a
/// malformed one can bring the client down.
int LoadText(lua_State* lua) {
    lua_settop(lua, 4);
    lua_pushliteral(lua, "t");
    lua_replace(lua, 3);
    return CallOriginal(lua, "_G.load");
}

/// Every resume takes some of the machine's stack, which Lua does not watch.
int& NestingOf(lua_State* lua) {
    return *static_cast<int*>(lua_touserdata(lua, lua_upvalueindex(1)));
}

/// Resumes the coroutine at the bottom of the stack with the values above it, as the original does.
int ResumeNested(lua_State* lua) {
    int& nesting = NestingOf(lua);
    if (nesting >= kDeepestCoroutineNesting) {
        return luaL_error(lua, "too many nested coroutines (at most %d may resume one another)",
                          kDeepestCoroutineNesting);
    }
    PushOriginal(lua, "coroutine.resume");
    lua_insert(lua, 1);
    ++nesting;
    const int status = lua_pcall(lua, lua_gettop(lua) - 1, LUA_MULTRET, 0);
    --nesting;
    if (status != 0) return lua_error(lua);
    return lua_gettop(lua);
}

int ResumeWrapped(lua_State* lua) {
    lua_pushvalue(lua, lua_upvalueindex(2));
    lua_insert(lua, 1);
    const int results = ResumeNested(lua);
    if (lua_toboolean(lua, 1)) return results - 1;
    // The coroutine's error goes on, with the caller's place in front of a text as the original puts it.
    if (lua_type(lua, 2) == LUA_TSTRING) {
        luaL_where(lua, 1);
        lua_pushvalue(lua, 2);
        lua_concat(lua, 2);
    } else {
        lua_pushvalue(lua, 2);
    }
    return lua_error(lua);
}

int Wrap(lua_State* lua) {
    luaL_checktype(lua, 1, LUA_TFUNCTION);
    lua_State* routine = lua_newthread(lua);
    lua_pushvalue(lua, 1);
    lua_xmove(lua, routine, 1);
    lua_pushvalue(lua, lua_upvalueindex(1));
    lua_insert(lua, -2);
    lua_pushcclosure(lua, ResumeWrapped, 2);
    return 1;
}

/// `debug.getinfo`, which counts levels from its caller as the original does. Of a level it never gives a host
/// function: on a stack lie the originals above, and the host's own functions, which take what they are given on
/// trust.
int GetInfo(lua_State* lua) {
    const int level = lua_type(lua, 1) == LUA_TTHREAD ? 2 : 1;
    const bool byLevel = lua_type(lua, level) == LUA_TNUMBER;
    // A level of the running thread counts this function too.
    if (byLevel && (level == 1 || lua_tothread(lua, 1) == lua)) {
        lua_pushnumber(lua, lua_tonumber(lua, level) + 1);
        lua_replace(lua, level);
    }
    CallOriginal(lua, "debug.getinfo");
    lua_settop(lua, 1);
    if (byLevel && lua_istable(lua, 1)) {
        lua_getfield(lua, 1, "func");
        const bool host = lua_iscfunction(lua, -1);
        lua_pop(lua, 1);
        if (host) {
            lua_pushnil(lua);
            lua_setfield(lua, 1, "func");
        }
    }
    return 1;
}

/// Keeps `library.name` in the registry under that name.
void KeepOriginal(lua_State* lua, const char* library, const char* name) {
    const std::string key = std::string(library) + "." + name;
    lua_getfield(lua, LUA_REGISTRYINDEX, kOriginals);
    lua_getglobal(lua, library);
    lua_getfield(lua, -1, name);
    lua_setfield(lua, -3, key.c_str());
    lua_pop(lua, 2);
}

/// Puts `replacement`, with the values on top of the stack as its upvalues, in the place of `library.name`.
void Replace(lua_State* lua, const char* library, const char* name, lua_CFunction replacement, int upvalues = 0) {
    KeepOriginal(lua, library, name);
    lua_pushcclosure(lua, replacement, upvalues);
    lua_getglobal(lua, library);
    lua_insert(lua, -2);
    lua_setfield(lua, -2, name);
    lua_pop(lua, 1);
}

void Withhold(lua_State* lua, const char* library, std::initializer_list<const char*> names) {
    lua_getglobal(lua, library);
    for (const char* name : names) {
        lua_pushnil(lua);
        lua_setfield(lua, -2, name);
    }
    lua_pop(lua, 1);
}

/// Of `debug` only what a traceback needs, and `getinfo`, which libraries use to tell where they are.
void NarrowDebug(lua_State* lua) {
    Replace(lua, "debug", "getinfo", GetInfo);
    lua_createtable(lua, 0, 2);
    lua_getglobal(lua, "debug");
    for (const char* name : {"traceback", "getinfo"}) {
        lua_getfield(lua, -1, name);
        lua_setfield(lua, -3, name);
    }
    lua_pop(lua, 1);
    lua_pushvalue(lua, -1);
    lua_setglobal(lua, "debug");
    lua_getglobal(lua, "package");
    lua_getfield(lua, -1, "loaded");
    lua_pushvalue(lua, -3);
    lua_setfield(lua, -2, "debug");
    lua_pop(lua, 3);
}

/// The compiler's own inspection hands out the insides of functions, which are no values for a script.
void NarrowJit(lua_State* lua) {
    Withhold(lua, "jit", {"attach", "util"});
    lua_getglobal(lua, "package");
    for (const char* table : {"preload", "loaded"}) {
        lua_getfield(lua, -1, table);
        lua_pushnil(lua);
        lua_setfield(lua, -2, "jit.util");
        lua_pop(lua, 1);
    }
    lua_pop(lua, 1);
}

void NarrowCoroutines(lua_State* lua) {
    *static_cast<int*>(lua_newuserdata(lua, sizeof(int))) = 0;
    lua_pushvalue(lua, -1);
    Replace(lua, "coroutine", "resume", ResumeNested, 1);
    Replace(lua, "coroutine", "wrap", Wrap, 1);
}

}  // namespace

void NarrowLibraries(lua_State* lua) {
    lua_newtable(lua);
    lua_setfield(lua, LUA_REGISTRYINDEX, kOriginals);

    // Native code, processes, leaving the client, and files outside the data folder.
    Withhold(lua, "package", {"loadlib"});
    Withhold(lua, "os", {"execute", "exit", "getenv", "remove", "rename", "tmpname"});
    Withhold(lua, "io", {"popen", "tmpfile"});
    Replace(lua, "io", "open", OpenFile);
    Replace(lua, "io", "lines", Lines);
    Replace(lua, "io", "input", DefaultFile<false>);
    Replace(lua, "io", "output", DefaultFile<true>);

    // Precompiled chunks come only with the scripts that the finder vouches for.
    Replace(lua, "_G", "load", LoadText);
    lua_getglobal(lua, "load");
    lua_setglobal(lua, "loadstring");

    NarrowCoroutines(lua);
    NarrowDebug(lua);
    NarrowJit(lua);
}

}  // namespace noxa
