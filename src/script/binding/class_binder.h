#pragma once

#include <unordered_map>

#include "engine/reflect/type.h"
#include "script/binding/lua_api.h"

namespace noxa {

class Interpreter;
struct HostBox;

/// The Lua side of described types: a table for each class, and a user value for each of its instances.
///
/// A class starts as an empty table. Its metatable for instances is made with the first instance, and a member's
/// function with its first use, so a state costs little however many classes there are.
class ClassBinder {
public:
    explicit ClassBinder(Interpreter& interpreter) : m_Interpreter(interpreter) {}

    void Open(lua_State* lua);
    /// Gives each registered type that has none yet its place among the globals and in its module's table.
    void BindRegistered(lua_State* lua);

    void PushClass(lua_State* lua, const Type& type);
    /// The type whose class table is at `index`, or null.
    const Type* ClassAt(lua_State* lua, int index) const;
    /// Pushes an object, an instance or a small value. One with an identity is always the same Lua value.
    void PushInstance(lua_State* lua, const Value& value);
    /// Follows an engine object that has been replaced by one of another type. Answers whether it had to.
    bool Retype(lua_State* lua, int index, HostBox& box);

private:
    /// References into Lua's registry.
    struct Binding {
        int classTable = LUA_NOREF;
        int metatable = LUA_NOREF;
        int plainMetatable = LUA_NOREF;  // The same without a finaliser, for small values: they have nothing to free.
        int instances = LUA_NOREF;  // Weak, by address: a record shares its address with its first field.
        bool placed = false;
    };

    void PushMetatable(lua_State* lua, const Type& type);
    void PushPlainMetatable(lua_State* lua, const Type& type);
    void PushNewBox(lua_State* lua, const Type& type, const Value& value);
    void PushInterned(lua_State* lua, int table, double key, const Type& type, const Value& value);

    Interpreter& m_Interpreter;
    std::unordered_map<const Type*, Binding> m_Bindings;
    std::unordered_map<const void*, const Type*> m_TypeOfTable;
    int m_ClassMetatable = LUA_NOREF;
    int m_Objects = LUA_NOREF;  // Weak, by instance id.
};

}  // namespace noxa
