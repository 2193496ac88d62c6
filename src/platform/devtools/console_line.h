#pragma once

#include <string>

namespace noxa {

/// What a line of the debug console came to.
struct ConsoleResult {
    bool failed = false;
    std::string text;  ///< The error, or a line "Res00>>value" for each returned value.
};

/// Runs Lua in the game's state. It never throws.
ConsoleResult RunConsoleScript(const std::string& script);

/// Turns the console's short forms into Lua: "@give.1.2" is "_GM(give,1,2)", and "#n" would be a numbered shortcut, of
/// which there are none.
std::string ExpandConsoleLine(const std::string& line);

}  // namespace noxa
