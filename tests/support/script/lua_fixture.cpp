#include "support/script/lua_fixture.h"

namespace noxa::test {

LuaState& LuaRunner::Lua() {
    if (!m_State) m_State.emplace();
    m_State->BindNewTypes();
    return *m_State;
}

std::string LuaRunner::LuaError(std::string_view code) {
    try {
        RunLua(code);
        return {};
    } catch (const ScriptError& error) {
        return error.what();
    }
}

}  // namespace noxa::test
