#include "platform/devtools/console_line.h"

#include "engine/core/format.h"
#include "engine/core/text.h"
#include "framework/lua/lua_script_mgr.h"
#include "script/lua_state.h"

namespace noxa {

ConsoleResult RunConsoleScript(const std::string& script) {
    try {
        LuaState* lua = LuaScriptMgr::Instance().GetLuaState();
        if (!lua) return {true, "LuaManager尚未初始化！"};
        std::vector<Value> loaded, values;
        const Value chunk =
            lua->GetFunction("loadstring").Call(std::array{Value(script), Value("DebugTools")}, &loaded);
        if (chunk.IsNil()) return {true, loaded.at(1).ToString()};

        FromValue<Function>(chunk).Call({}, &values);
        ConsoleResult result;
        for (size_t i = 0; i < values.size(); ++i) result.text += Format("Res{0:D2}>>{1}\n", i, values[i].ToString());
        return result;
    } catch (const std::exception& error) {
        return {true, error.what()};
    }
}

std::string ExpandConsoleLine(const std::string& line) {
    if (line.starts_with('@')) {
        return Format("_GM({0})",
                      text::Replace(line.substr(std::min(line.find_first_not_of('@'), line.size())), ".", ","));
    }
    if (!line.starts_with('#')) return line;
    // Each byte as an escape, so that nothing that was typed is taken for code.
    std::string quoted;
    for (const unsigned char byte : line) quoted += Format("\\{0:D3}", byte);
    return Format("return '未知指令：{0}'", quoted);
}

}  // namespace noxa
