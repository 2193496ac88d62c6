#pragma once

#include <string>
#include <vector>

#include "engine/core/text.h"
#include "engine/scene/scene_object.h"
#include "rendering/types.h"
#include "support/content.h"
#include "support/framework/framework_test.h"
#include "support/near.h"
#include "ui/types.h"
#include "world/types.h"

namespace noxa::test {

/// The running framework with the world's types, and scripts that write down how they are called.
class WorldTest : public FrameworkTest {
protected:
    WorldTest() {
        RegisterRenderingTypes(TypeRegistry::Get());
        RegisterUiTypes(TypeRegistry::Get());
        RegisterWorldTypes(TypeRegistry::Get());
    }

    /// Defines the functions, separated by spaces, of a script table whose name may be dotted.
    void Record(std::string_view table, std::string_view functions) {
        SetGlobal("recordedTable", table);
        SetGlobal("recordedFunctions", functions);
        RunLua(R"(
            calls = calls or {}
            local function Text(value)
                if type(value) == "number" then return string.format("%g", math.floor(value * 100 + 0.5) / 100) end
                if type(value) ~= "userdata" then return tostring(value) end
                local hasZ, z = pcall(function() return value.z end)
                return Text(value.x) .. "/" .. Text(value.y) .. (hasZ and z and "/" .. Text(z) or "")
            end
            local holder = _G
            for name in recordedTable:gmatch("[^.]+") do
                holder[name] = holder[name] or {}
                holder = holder[name]
            end
            for name in recordedFunctions:gmatch("%S+") do
                holder[name] = function(...)
                    local words = {name}
                    for i = 1, select("#", ...) do words[i + 1] = Text((select(i, ...))) end
                    calls[#calls + 1] = table.concat(words, " ")
                end
            end)");
    }

    /// The calls since the last time, such as "OnMove 0.5/1 true"; numbers have at most two decimals.
    std::vector<std::string> TakeCalls() {
        return text::SplitNonEmpty(FromValue<std::string>(RunLua("local all = table.concat(calls, '\\n') calls = {} return all")), '\n');
    }

    template <class T>
    static T& Find(std::string_view path) {
        return *Ref<T>(Ref<SceneObject>(SceneObject::Find(path))->GetComponent<T>());
    }
};

}  // namespace noxa::test
