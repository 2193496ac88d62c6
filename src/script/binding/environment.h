#pragma once

#include <string_view>

struct lua_State;

namespace noxa {

class Interpreter;

/// Opens the standard libraries, narrowed to what scripts from a mirror may have, and the C modules, and turns `print`
/// to the log and script loading to the finder.
void OpenEnvironment(Interpreter& interpreter, lua_State* lua);

/// Pushes the compiled script of that name. Raises a Lua error if it is missing or malformed.
void PushScript(Interpreter& interpreter, lua_State* lua, std::string_view name);

}  // namespace noxa
