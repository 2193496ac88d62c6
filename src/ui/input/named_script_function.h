#pragma once

#include "framework/lua/lua_script_mgr.h"

namespace noxa {

/// A function of the game's scripts with a fixed name. It is looked up on use until it is found, and then kept.
class NamedScriptFunction {
public:
    explicit NamedScriptFunction(const char* name) : m_Name(name) {}

    const Function& Get() {
        if (!m_Function) LookUp();
        return m_Function;
    }
    void LookUp() {
        LuaScriptMgr& scripts = LuaScriptMgr::Instance();
        m_Function = scripts.Inited() ? scripts.GetLuaFunction(m_Name) : Function();
    }

private:
    const char* m_Name;
    Function m_Function;
};

}  // namespace noxa
