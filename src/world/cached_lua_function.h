#pragma once

#include <string>

#include "engine/reflect/function.h"

namespace noxa {

/// A Lua function that is called often: it is looked up by its dotted name when first needed, and kept. While there
/// is none, a call is skipped and the next one looks again. The script's error is logged.
class CachedLuaFunction {
public:
    explicit CachedLuaFunction(std::string name) : m_Name(std::move(name)) {}

    const std::string& Name() const { return m_Name; }

    template <class... Args>
    void operator()(Args&&... args) {
        Call(std::array<Value, sizeof...(Args)>{ToValue(std::forward<Args>(args))...});
    }

    /// What is kept; scripts may put their own here.
    Function function;

private:
    void Call(Varargs args);

    std::string m_Name;
};

}  // namespace noxa
