/*
 * Adds scripts to a release for both word sizes, each time as one package and as single patch
 * files, and separately checks that they compile.
 */
#include "pack/scripts.h"

#include "engine/core/log.h"
#include "engine/core/text.h"
#include "framework/data/file_package.h"
#include "resources/base/path_sets.h"
#include "script/lua_state.h"

namespace noxa {

void AddScripts(Release& release, const FileSet& scripts) {
    if (scripts.empty()) return;
    std::vector<std::pair<std::string, Bytes>> entries;
    for (const auto& [path, source] : scripts) entries.emplace_back(text::ToLower(path), source);
    const Bytes package = FilePackage::Build(entries);

    // Both word sizes get the same bytes; only the paths differ.
    for (const std::string wordSize : {PatchNames::Lua32, PatchNames::Lua64}) {
        release.AddFile("game/" + wordSize + ".pak",
                        {.content = package, .delivery = Delivery::Released, .compressed = true, .updated = false});
        for (const auto& [id, source] : entries) release.AddFile(wordSize + "/" + id, {source, Delivery::Patch});
    }
}

void CheckScripts(const FileSet& scripts) {
    LuaState lua;
    // On a fault loadstring returns nil and a message, otherwise just the function, so the second
    // result is nil for source that compiles.
    const auto faultOf = FromValue<Function>(
        lua.DoString("return function(source, name) return select(2, loadstring(source, name)) end"));
    for (const auto& [path, source] : scripts) {
        if (!path.ends_with(".lua")) continue;
        // The "@" makes Lua report the name as a file's.
        if (const Value fault = faultOf(AsText(source), "@lua/" + path); !fault.IsNil()) Log::Error(fault.ToString());
    }
}

}  // namespace noxa
