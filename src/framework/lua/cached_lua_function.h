#pragma once

#include <string>

#include "engine/core/service.h"
#include "engine/reflect/function.h"
#include "engine/reflect/type_builder.h"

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

/// Lets scripts read and replace a function that a service keeps, as a static of `T`.
template <class Holder, auto Member, class T>
void DescribeKeptFunction(TypeBuilder<T>& type, std::string_view name) {
    static constexpr auto place = []() -> Function& {
        if constexpr (std::is_same_v<decltype(Member), Function Holder::*>) {
            return Service<Holder>().*Member;
        } else {
            return (Service<Holder>().*Member).function;
        }
    };
    type.StaticProperty(name, [] { return place(); }, [](Function function) { place() = std::move(function); }, Scripted);
}

}  // namespace noxa
