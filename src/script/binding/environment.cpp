#include "script/binding/environment.h"

#include "engine/core/log.h"
#include "engine/core/text.h"
#include "engine/reflect/registry.h"
#include "script/binding/interpreter.h"
#include "script/binding/metatables.h"
#include "script/binding/wide_integer.h"
#include "script/modules/modules.h"

namespace noxa {
namespace {

constexpr std::string_view kExtension = ".lua";

enum class Loading { Done, Missing, Malformed };

/// Pushes the chunk, or else the reason why there is none.
Loading Load(Interpreter& interpreter, lua_State* lua, std::string_view name) {
    const std::optional<Bytes> bytes = interpreter.Finder().Read(name);
    if (!bytes) {
        PushText(lua, Format("no script '{0}'", name));
        return Loading::Missing;
    }
    const std::string_view source = text::WithoutByteOrderMark(AsText(*bytes));
    const std::string chunkName = Format("@{0}{1}", name, name.ends_with(kExtension) ? "" : kExtension);
    return luaL_loadbuffer(lua, source.data(), source.size(), chunkName.c_str()) ? Loading::Malformed : Loading::Done;
}

int SearchModule(lua_State* lua) {
    std::string_view name = CheckText(lua, 1);
    if (name.ends_with(kExtension)) name.remove_suffix(kExtension.size());
    // A library that is a folder is "name/init.lua", which is looked for only where "name.lua" is found nowhere.
    std::string path = text::Replace(name, ".", "/");
    const ScriptFinder& finder = Interpreter::Of(lua).Finder();
    if (!finder.Has(path) && finder.Has(path + "/init")) path += "/init";
    const Loading outcome = Load(Interpreter::Of(lua), lua, path);
    if (outcome == Loading::Malformed) return lua_error(lua);
    if (outcome == Loading::Missing) lua_pushfstring(lua, "\n\t%s", lua_tostring(lua, -1));
    return 1;
}

int LoadFile(lua_State* lua) {
    if (Load(Interpreter::Of(lua), lua, CheckText(lua, 1)) == Loading::Done) return 1;
    lua_pushnil(lua);
    lua_insert(lua, -2);
    return 2;
}

int DoFile(lua_State* lua) {
    lua_settop(lua, 1);
    PushScript(Interpreter::Of(lua), lua, CheckText(lua, 1));
    lua_call(lua, 0, LUA_MULTRET);
    return lua_gettop(lua) - 1;
}

int Print(lua_State* lua) {
    std::string line;
    const int count = lua_gettop(lua);
    for (int i = 1; i <= count; ++i) {
        lua_getglobal(lua, "tostring");
        lua_pushvalue(lua, i);
        lua_call(lua, 1, 1);
        if (i > 1) line += '\t';
        line += TextAt(lua, -1);
        lua_pop(lua, 1);
    }
    Log::Info(line);
    return 0;
}

void OpenModules(lua_State* lua) {
    struct Module {
        const char* name;
        lua_CFunction open;
        const char* global;
    };
    // "bit" is among the interpreter's own libraries.
    constexpr Module kModules[] = {{"lsqlite3", OpenSqliteModule, "sqlite3"},
                                   {"protobuf_c", OpenProtobufModule, nullptr},
                                   {"cjson", luaopen_cjson, nullptr},
                                   {"cjson.safe", luaopen_cjson_safe, nullptr}};

    lua_getfield(lua, LUA_REGISTRYINDEX, "_LOADED");
    for (const Module& module : kModules) {
        lua_pushcfunction(lua, module.open);
        lua_call(lua, 0, 1);
        if (module.global) {
            lua_pushvalue(lua, -1);
            lua_setglobal(lua, module.global);
        }
        lua_setfield(lua, -2, module.name);
    }
    lua_pop(lua, 1);
}

/// Leaves `package.preload` and the finder, so that nothing is loaded from the working folder or the system's.
/// The preloaded "ffi" goes too: with it a script could read and write any address, and none needs it, as native
/// modules take what the host lends them by address.
void ReplaceSearchers(Interpreter& interpreter, lua_State* lua) {
    lua_getglobal(lua, "package");
    for (const char* table : {"preload", "loaded"}) {
        lua_getfield(lua, -1, table);
        lua_pushnil(lua);
        lua_setfield(lua, -2, "ffi");
        lua_pop(lua, 1);
    }
    lua_getfield(lua, -1, "loaders");
    for (int i = static_cast<int>(lua_objlen(lua, -1)); i > 1; --i) {
        lua_pushnil(lua);
        lua_rawseti(lua, -2, i);
    }
    interpreter.PushFunction(lua, Guarded<SearchModule>);
    lua_rawseti(lua, -2, 2);
    lua_pop(lua, 2);
}

// The host's functions find their member or their interpreter in their upvalues, so those stay as the host set them.
// A host value keeps its protected metatable, whose finaliser tells calls that its memory may go.
constexpr std::string_view kGuardUpvalues = R"(
    local setupvalue, getinfo, setmetatable, getmetatable, rawget, type, error =
        debug.setupvalue, debug.getinfo, debug.setmetatable, debug.getmetatable, rawget, type, error
    function debug.setupvalue(f, ...)
        if type(f) == "function" and getinfo(f, "S").what == "C" then
            error("the upvalues of a host function cannot be set", 2)
        end
        return setupvalue(f, ...)
    end
    function debug.setmetatable(value, metatable)
        local current = type(value) == "userdata" and getmetatable(value)
        if current and rawget(current, "__metatable") ~= nil then
            error("the metatable of a host value cannot be changed", 2)
        end
        return setmetatable(value, metatable)
    end)";

void GuardUpvalues(lua_State* lua) {
    if (luaL_loadbuffer(lua, kGuardUpvalues.data(), kGuardUpvalues.size(), "=environment") != 0) lua_error(lua);
    lua_call(lua, 0, 0);
}

void OpenEngineTable(lua_State* lua) {
    lua_newtable(lua);
    OpenWideIntegers(lua);
    lua_setfield(lua, -2, "Int64");
    lua_pushcfunction(lua, IsAliveForScripts);
    lua_setfield(lua, -2, "IsAlive");
    lua_setglobal(lua, TypeRegistry::kEngine.data());
}

}  // namespace

void OpenEnvironment(Interpreter& interpreter, lua_State* lua) {
    luaL_openlibs(lua);
    GuardUpvalues(lua);
    OpenEngineTable(lua);
    OpenModules(lua);
    ReplaceSearchers(interpreter, lua);

    constexpr luaL_Reg kReplaced[] = {
        {"print", Guarded<Print>}, {"loadfile", Guarded<LoadFile>}, {"dofile", Guarded<DoFile>}};
    for (const auto& [name, function] : kReplaced) {
        interpreter.PushFunction(lua, function);
        lua_setglobal(lua, name);
    }
}

void PushScript(Interpreter& interpreter, lua_State* lua, std::string_view name) {
    if (Load(interpreter, lua, name) != Loading::Done) lua_error(lua);
}

}  // namespace noxa
