/*
 * Chooses the Lua state that a test's code runs in, and turns script errors into text.
 */
#include "support/script/lua_fixture.h"

namespace noxa::test {

LuaState& LuaRunner::Lua() {
    LuaState* state = HostState();
    // The fixture's own state is built only if there is no host state.
    if (!state) state = m_State ? &*m_State : &m_State.emplace();
    state->BindNewTypes();
    return *state;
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
