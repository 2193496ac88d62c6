/*
 * Holds a Lua value by the number under which its interpreter keeps it, and pushes the value back
 * onto the stack when an operation needs it. Table operations all pass through `WithTable`, which
 * enters Lua by `Protect`, so a Lua error in them reaches the host as a `ScriptError`.
 */
#include "script/binding/lua_reference.h"

#include "script/binding/interpreter.h"
#include "script/binding/stack_values.h"

namespace noxa {

// Identity and type are copied out here, so asking for them later need not enter Lua.
LuaReference::LuaReference(Interpreter& interpreter, lua_State* lua, int index)
    : m_Interpreter(interpreter.shared_from_this()),
      m_Identity(lua_topointer(lua, index)),
      m_LuaType(lua_type(lua, index)),
      m_Reference(interpreter.Keep(lua, index)) {}

LuaReference::~LuaReference() {
    m_Interpreter->Release(m_Reference);
}

void LuaReference::Push(const Interpreter& target, lua_State* lua) const {
    // The number means something only to the interpreter that gave it; elsewhere it could name an
    // unrelated value.
    target.PushKept(lua, &target == m_Interpreter.get() ? m_Reference : LUA_REFNIL);
}

bool LuaReference::IsAlive() const {
    return m_Interpreter->IsOpen();
}

bool LuaReference::IsFunction() const {
    return m_LuaType == LUA_TFUNCTION;
}

bool LuaReference::IsTable() const {
    return m_LuaType == LUA_TTABLE;
}

Value LuaReference::Call(Varargs args, std::vector<Value>* results) {
    // The interpreter outlives the call, as its owner keeps it until the outermost call has returned.
    return m_Interpreter->Call(m_Reference, args, results);
}

template <class Body>
void LuaReference::WithTable(Body body) const {
    // For a non-table the body never runs: `Get` gives an empty value, the lists stay empty and
    // `Set` does nothing.
    if (!IsTable()) return;
    Interpreter& interpreter = *m_Interpreter;
    interpreter.Protect([&](lua_State* lua) {
        Push(interpreter, lua);
        body(interpreter, lua);
    });
}

Value LuaReference::Get(const Value& key) const {
    Value found;
    WithTable([&](Interpreter& interpreter, lua_State* lua) {
        PushValue(interpreter, lua, key);
        // The result replaces the key at index 2; an `__index` metamethod may run.
        lua_gettable(lua, 1);
        found = ValueAt(interpreter, lua, 2);
    });
    return found;
}

void LuaReference::Set(const Value& key, const Value& value) {
    WithTable([&](Interpreter& interpreter, lua_State* lua) {
        PushValue(interpreter, lua, key);
        PushValue(interpreter, lua, value);
        lua_settable(lua, 1);
    });
}

std::vector<Value> LuaReference::Elements() const {
    std::vector<Value> elements;
    WithTable([&](Interpreter& interpreter, lua_State* lua) {
        // The raw length, without `__len`: {10, 20, 30} gives 3.
        const int count = static_cast<int>(lua_objlen(lua, 1));
        for (int i = 1; i <= count; ++i) {
            lua_rawgeti(lua, 1, i);
            elements.push_back(ValueAt(interpreter, lua, 2));
            lua_pop(lua, 1);
        }
    });
    return elements;
}

std::vector<std::pair<Value, Value>> LuaReference::Entries() const {
    std::vector<std::pair<Value, Value>> entries;
    WithTable([&](Interpreter& interpreter, lua_State* lua) {
        // The pop removes the value but leaves the key, from which `lua_next` continues.
        for (lua_pushnil(lua); lua_next(lua, 1); lua_pop(lua, 1)) {
            entries.emplace_back(ValueAt(interpreter, lua, 2), ValueAt(interpreter, lua, 3));
        }
    });
    return entries;
}

}  // namespace noxa
