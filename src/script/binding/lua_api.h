#pragma once

#include <exception>
#include <lua.hpp>
#include <new>
#include <string_view>
#include <utility>

// Small helpers over Lua's C interface. A Lua error unwinds C++ frames like an exception, so destructors run.
namespace noxa {

inline void PushText(lua_State* lua, std::string_view text) {
    lua_pushlstring(lua, text.data(), text.size());
}

/// The bytes of a string or a number, good while it stays on the stack; empty for anything else.
inline std::string_view TextAt(lua_State* lua, int index) {
    size_t size = 0;
    const char* text = lua_tolstring(lua, index, &size);
    return {text, size};
}

inline std::string_view CheckText(lua_State* lua, int index) {
    size_t size = 0;
    const char* text = luaL_checklstring(lua, index, &size);
    return {text, size};
}

/// Pushes a new table that does not keep its values alive.
inline void PushWeakTable(lua_State* lua) {
    lua_newtable(lua);
    lua_createtable(lua, 0, 1);
    lua_pushliteral(lua, "v");
    lua_setfield(lua, -2, "__mode");
    lua_setmetatable(lua, -2);
}

/// Pushes the message of a Lua error for an exception, at the caller's line. Raise it once the exception is gone.
inline void PushErrorText(lua_State* lua, const std::exception& error) {
    luaL_where(lua, 1);
    lua_pushstring(lua, error.what());
    lua_concat(lua, 2);
}

/// Makes a function that may throw callable from Lua: its exception becomes a Lua error at the caller's line.
template <int (*Body)(lua_State*)>
int Guarded(lua_State* lua) {
    try {
        return Body(lua);
    } catch (const std::exception& error) {
        PushErrorText(lua, error);
    }
    return lua_error(lua);
}

/// Pushes a user value that holds a `T`, with the metatable that is registered as `T::kMetatable`.
template <class T, class... Args>
T& PushUserValue(lua_State* lua, Args&&... args) {
    T* value = new (lua_newuserdata(lua, sizeof(T))) T{std::forward<Args>(args)...};
    luaL_getmetatable(lua, T::kMetatable);
    lua_setmetatable(lua, -2);
    return *value;
}

template <class T>
T& CheckUserValue(lua_State* lua, int index) {
    return *static_cast<T*>(luaL_checkudata(lua, index, T::kMetatable));
}

/// Hides the metatable on top of the stack from scripts, which could otherwise finalise a value that is in use.
inline void SealMetatable(lua_State* lua) {
    lua_pushboolean(lua, false);
    lua_setfield(lua, -2, "__metatable");
}

inline void DefineMetatable(lua_State* lua, const char* name, const luaL_Reg* metamethods, const luaL_Reg* methods) {
    luaL_newmetatable(lua, name);
    luaL_setfuncs(lua, metamethods, 0);
    SealMetatable(lua);
    if (methods) {
        lua_newtable(lua);
        luaL_setfuncs(lua, methods, 0);
        lua_setfield(lua, -2, "__index");
    }
    lua_pop(lua, 1);
}

}  // namespace noxa
