#pragma once

#include "framework/lua/lua_script_mgr.h"
#include "support/finger.h"
#include "support/framework/framework_test.h"
#include "support/overlay.h"
#include "ui/types.h"

namespace noxa::test {

/// A canvas, a finger and the game's Lua state, in which `Note(...)` records its arguments and `Noting(name)` makes a
/// function that records a name and its own. Objects are recorded by their names, and tables not at all.
class ScriptedControlsTest : public FrameworkTest, public Overlay {
protected:
    ScriptedControlsTest() {
        RegisterUiTypes(TypeRegistry::Get());
        MakeMain();
        InstallScripts({{"system/global.lua", R"(
            notes = {}
            function Note(...)
                local words = {}
                for index = 1, select("#", ...) do
                    local value = select(index, ...)
                    if type(value) == "userdata" then
                        local named, name = pcall(function() return value.name end)
                        words[#words + 1] = named and name or "?"
                    elseif type(value) ~= "table" then
                        words[#words + 1] = tostring(value)
                    end
                end
                notes[#notes + 1] = table.concat(words, " ")
            end
            function Noting(name) return function(...) Note(name, ...) end end
        )"}});
        LuaScriptMgr::Instance().Start();
        Step();
    }

    /// What was recorded since the last call.
    std::string Notes() { return Eval<std::string>("table.concat(notes, ', '), (function() notes = {} end)()"); }

    Finger finger{*this};
};

}  // namespace noxa::test
