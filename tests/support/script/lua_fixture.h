#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "script/lua_state.h"
#include "support/engine_test.h"

namespace noxa::test {

/// Runs Lua against whatever types are registered, also those that were registered after its first use. Mix it into
/// any fixture, or use `LuaTest`.
///
///     SetGlobal("door", door);
///     RunLua("door:Open(2); assert(door.IsOpen)");
///     EXPECT_EQ(Eval<float>("door.Angle"), 90);
///     EXPECT_THAT(LuaError("door:Open('wide')"), HasSubstr("invalid arguments"));
class LuaRunner {
public:
    virtual ~LuaRunner() = default;

    /// Made on first use.
    LuaState& Lua();
    void CloseLua() { m_State.reset(); }

    /// Returns the first result. A script's error is thrown, which fails the test with its traceback.
    Value RunLua(std::string_view code) { return Lua().DoString(code, "test"); }
    template <class T = Value>
    T Eval(std::string_view expression) {
        return FromValue<T>(RunLua("return " + std::string(expression)));
    }
    /// The text of the error that the code raises; empty if it raises none.
    std::string LuaError(std::string_view code);

    template <class T>
    void SetGlobal(std::string_view name, T&& value) {
        Lua().SetGlobal(name, ToValue(std::forward<T>(value)));
    }

protected:
    /// A state of the game's own that is to be used instead.
    virtual LuaState* HostState() { return nullptr; }

private:
    std::optional<LuaState> m_State;
};

class LuaTest : public EngineTest, public LuaRunner {};

}  // namespace noxa::test
