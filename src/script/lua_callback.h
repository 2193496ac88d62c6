#pragma once

#include <array>
#include <concepts>

#include "engine/reflect/function.h"
#include "script/binding/interpreter.h"
#include "script/binding/lua_reference.h"

namespace noxa {

/// A Lua function that host code calls for what it does, not for what it gives back: a frame's or an event's
/// callback, called with floating-point numbers. Knowing that it calls into Lua and wants no result, it goes straight
/// in from the caller's own code and lets Lua drop the results. It behaves as its `Function` otherwise: the script's
/// error is thrown with its traceback, and once the interpreter has closed a call does nothing.
///
/// Made of anything but a Lua function, it is empty, and calling it does nothing.
class LuaCallback final {
public:
    LuaCallback() = default;
    explicit LuaCallback(Function function);

    template <std::floating_point... Numbers>
    void operator()(Numbers... numbers) const {
        if (!m_Interpreter) return;
        const std::array<Value, sizeof...(Numbers)> arguments{Value(static_cast<double>(numbers))...};
        // No copy of the handle is needed: the interpreter outlives the call, even if the function lets go of it.
        m_Interpreter->Call(m_Kept, arguments, nullptr);
    }

    explicit operator bool() const { return static_cast<bool>(m_Function); }
    /// The function itself, for whatever else a caller does with it.
    const Function& AsFunction() const { return m_Function; }

private:
    Function m_Function;
    // Those of the function, which keeps them; at hand here, as the call starts with them.
    Interpreter* m_Interpreter = nullptr;
    int m_Kept = LUA_NOREF;
};

}  // namespace noxa
