/*
 * Unwraps the `Function` once, on construction, to have its interpreter and reference at hand;
 * without a `LuaReference` behind it, all members keep their defaults.
 */
#include "script/lua_callback.h"

namespace noxa {

LuaCallback::LuaCallback(Function function) {
    const Value held = ToValue(function);
    const auto* script = held.Peek<std::shared_ptr<ScriptObject>>();
    if (auto* reference = script ? dynamic_cast<LuaReference*>(script->get()) : nullptr) {
        m_Function = std::move(function);
        m_Interpreter = &reference->Owner();
        m_Kept = reference->Reference();
    }
}

}  // namespace noxa
