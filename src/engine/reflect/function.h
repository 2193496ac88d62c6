#pragma once

#include <array>
#include <concepts>
#include <functional>

#include "engine/reflect/type_builder.h"

namespace noxa {

/// A script's function that the host keeps. Copies share it, and it is released with the last of them.
///
/// Calling one that is empty, or whose interpreter has closed, does nothing and gives nil. The function may release
/// this very handle while it runs. Its error is thrown.
class Function {
public:
    Function() = default;
    Function(std::nullptr_t) {}
    explicit Function(std::shared_ptr<ScriptObject> function) : m_Function(std::move(function)) {}

    /// Returns the first result.
    template <class... Args>
    Value operator()(Args&&... args) const {
        return Call(std::array<Value, sizeof...(Args)>{ToValue(std::forward<Args>(args))...});
    }
    Value Call(Varargs args, std::vector<Value>* results = nullptr) const {
        // No copy of the handle is needed: the script object expects to be let go of while it runs.
        return m_Function ? m_Function->Call(args, results) : Value();
    }

    explicit operator bool() const { return m_Function && m_Function->IsAlive(); }
    const void* Identity() const { return m_Function ? m_Function->Identity() : nullptr; }
    bool operator==(const Function& other) const { return Identity() == other.Identity(); }

    void Dispose() { m_Function.reset(); }

private:
    friend struct ValueTraits<Function>;

    std::shared_ptr<ScriptObject> m_Function;
};

template <>
struct ValueTraits<Function> {
    static Fit FitOf(const Value& value);
    static constexpr Slot slot{Slot::Kind::Function, nullptr, &FitOf, true};
    static Value To(const Function& function);
    static Function From(const Value& value);
};

/// A callback that host code or a script may supply. Calling an empty one does nothing, and the callee may replace
/// or destroy the callback while it runs.
template <class... Args>
class Callback {
public:
    Callback() = default;
    Callback(std::nullptr_t) {}
    template <class F>
        requires(!std::same_as<F, Callback> && !std::same_as<F, Function> && std::is_invocable_v<F&, Args...>)
    Callback(F action) {
        if (std::function<void(Args...)> held = std::move(action)) {
            m_Action = std::make_shared<const std::function<void(Args...)>>(std::move(held));
        }
    }
    Callback(Function function) : m_Script(std::move(function)) {
        m_CallScript = [](const Function& script, Args... args) { script(args...); };
    }

    void operator()(Args... args) const {
        if (const auto action = m_Action) {
            (*action)(args...);
        } else if (m_CallScript) {
            m_CallScript(m_Script, args...);
        }
    }

    explicit operator bool() const { return m_Action || m_Script; }
    /// Equal for copies of a callback, and for callbacks made of the same script function.
    const void* Identity() const { return m_Action ? m_Action.get() : m_Script.Identity(); }
    bool operator==(const Callback& other) const { return Identity() == other.Identity(); }
    /// Empty unless a script supplied it.
    const Function& ScriptFunction() const { return m_Script; }

private:
    std::shared_ptr<const std::function<void(Args...)>> m_Action;
    Function m_Script;
    void (*m_CallScript)(const Function&, Args...) = nullptr;
};

template <class... Args>
struct ValueTraits<Callback<Args...>> {
    static constexpr Slot slot = SlotOf<Function>();
    static Value To(const Callback<Args...>& callback) { return ToValue(callback.ScriptFunction()); }
    static Callback<Args...> From(const Value& value) { return FromValue<Function>(value); }
};

}  // namespace noxa
