#pragma once

struct lua_State;

// What indexing, assigning, comparing and printing mean for class tables and for instances.
namespace noxa {

class Interpreter;
class Type;

/// Must run first.
void OpenMetatables(Interpreter& interpreter, lua_State* lua);

/// The one metatable of all class tables. Statics never enter a class table, so that each access reaches the host.
void PushClassMetatable(Interpreter& interpreter, lua_State* lua);
void PushInstanceMetatable(Interpreter& interpreter, lua_State* lua, const Type& type);

/// `Engine.IsAlive(value)`: false for nil, for a destroyed object and for a part of one.
int IsAliveForScripts(lua_State* lua);

}  // namespace noxa
