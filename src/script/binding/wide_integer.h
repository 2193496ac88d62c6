#pragma once

#include <cstdint>
#include <optional>
#include <string>

struct lua_State;

namespace noxa {

/// A signed or unsigned 64-bit integer on its way to or from Lua.
///
/// In Lua it is a plain number while that is exact, and otherwise a user value with operators. There is one such
/// value for each integer, so it compares and serves as a table key like a number.
struct WideInteger {
    static constexpr const char* kMetatable = "Int64";

    static WideInteger Signed(int64_t number) { return {static_cast<uint64_t>(number), false}; }
    static WideInteger Unsigned(uint64_t number) { return {number, true}; }

    bool IsNegative() const { return !isUnsigned && static_cast<int64_t>(bits) < 0; }
    double ToNumber() const;
    std::string ToString() const;

    uint64_t bits = 0;
    bool isUnsigned = false;
};

/// Pushes the table of the class `Int64`. Must run before the other functions are used.
void OpenWideIntegers(lua_State* lua);

void PushInteger(lua_State* lua, WideInteger integer);
/// The content of such a user value, or of one of the interpreter's own literals (`1LL`, `1ULL`).
std::optional<WideInteger> WideIntegerAt(lua_State* lua, int index);
/// The same, but a whole number or a text of digits serves too.
std::optional<WideInteger> IntegerAt(lua_State* lua, int index);

}  // namespace noxa
