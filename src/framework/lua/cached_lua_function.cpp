/*
 * Looks the function up before a call if none is kept, then calls it with errors logged.
 */
#include "framework/lua/cached_lua_function.h"

#include "engine/core/log.h"
#include "framework/lua/lua_script_mgr.h"

namespace noxa {

void CachedLuaFunction::Call(Varargs args) {
    if (!function) function = LuaScriptMgr::Instance().GetLuaFunction(m_Name);
    RunLogged([&] { function.Call(args); });
}

}  // namespace noxa
