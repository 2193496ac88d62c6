#pragma once

#include "engine/reflect/type.h"

struct lua_State;

// The calls from Lua into described members. All but `PushCaller` throw, so they belong in a guarded function.
namespace noxa {

class Interpreter;

/// Pushes a function that calls a method, or reads a field or a property. Its first argument is the object, which a
/// static method does not take.
void PushCaller(Interpreter& interpreter, lua_State* lua, const Member& member);
/// Whether the value is such a function, for a method that needs an object.
bool IsBoundMethod(lua_State* lua, int index);
/// Once the interpreter's Lua state has closed: gives back what its functions held.
void ReleaseCallers(const Interpreter& interpreter);

/// Calls a method with the stack as its arguments, the object first unless it is static. Returns the result count.
int CallMethod(Interpreter& interpreter, lua_State* lua, const Member& method);
void AssignMember(const Member& member, const Value& self, const Value& value);

}  // namespace noxa
