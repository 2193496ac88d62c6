#pragma once

#include "engine/reflect/value.h"
#include "script/binding/lua_api.h"

// How a `Value` gets onto Lua's stack and off it. Numbers are most of the traffic, so they take no call.
namespace noxa {

class Interpreter;

/// The content of the user value that stands for a host object, a list, a vector or the like.
struct HostBox {
    static constexpr uint64_t kMark = 0x6e6f78612d626f78;

    /// Null if the value is anything else. Telling by size and mark is much cheaper than comparing metatables.
    static HostBox* At(lua_State* lua, int index) { return At(lua, index, lua_touserdata(lua, index)); }
    /// `data` is what `lua_touserdata` gave for `index`.
    static HostBox* At(lua_State* lua, int index, void* data) {
        auto* box = static_cast<HostBox*>(data);
        return box && lua_objlen(lua, index) == sizeof(HostBox) && box->mark == kMark ? box : nullptr;
    }

    uint64_t mark = kMark;
    const Type* type;  ///< The one whose metatable it has.
    Value value;
};

namespace detail {
void PushOtherValue(Interpreter& interpreter, lua_State* lua, const Value& value);
Value OtherValueAt(Interpreter& interpreter, lua_State* lua, int index, int luaType);
}  // namespace detail

inline void PushValue(Interpreter& interpreter, lua_State* lua, const Value& value) {
    if (const double* number = value.Peek<double>()) return lua_pushnumber(lua, *number);
    detail::PushOtherValue(interpreter, lua, value);
}

/// Nil for an index above the top.
inline Value ValueAt(Interpreter& interpreter, lua_State* lua, int index) {
    const int luaType = lua_type(lua, index);
    if (luaType == LUA_TNUMBER) return lua_tonumber(lua, index);
    if (luaType <= LUA_TNIL) return {};
    return detail::OtherValueAt(interpreter, lua, index, luaType);
}

/// Pushes what a call returned, `Results` one by one, and says how many values that made.
int PushResults(Interpreter& interpreter, lua_State* lua, const Value& value);

}  // namespace noxa
