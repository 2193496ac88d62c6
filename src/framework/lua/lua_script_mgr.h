#pragma once

#include <memory>
#include <mutex>
#include <optional>

#include "engine/core/bytes.h"
#include "engine/core/service.h"
#include "engine/reflect/function.h"
#include "script/lua_callback.h"
#include "script/script_finder.h"

namespace noxa {

class FilePackage;
class LuaState;

/// All results of a call into Lua; none if the function is missing or failed.
using LuaResults = std::optional<std::vector<Value>>;

/// The gateway from host code to the game's scripts. Before `Start` and after `Destroy` every call does nothing.
/// Main thread only, but for `StepGC`.
class LuaScriptMgr {
public:
    static LuaScriptMgr& Instance() { return Service<LuaScriptMgr>(); }

    LuaScriptMgr();
    ~LuaScriptMgr();

    /// Makes the state, requires "system/global" and "system/main", whose errors it throws, and calls "MainInit".
    void Start();
    void Destroy();
    bool Inited() const { return _luaState != nullptr; }
    LuaState* GetLuaState() const { return _luaState.get(); }

    /// By a global or dotted name. A miss is logged as a warning and gives the empty function.
    Function GetLuaFunction(std::string_view funcName);
    /// The function's error is logged.
    LuaResults CallLuaFunction(std::string_view funcName, Varargs args = {});

    /// The scripts' frame functions. Their errors are thrown.
    void Update();
    void FixedUpdate();
    void LateUpate();

    /// These three give the first result, and throw `ScriptError`.
    Value DoString(std::string_view text, std::string_view chunkName = "LuaScriptMgr");
    Value DoFile(std::string_view fileName);
    Value Require(std::string_view fileName);

    /// A script from the folders "download" and "lua" or else from the package. One that is nowhere is logged and
    /// reads as empty.
    Bytes ReadFile(std::string_view relativePath);
    /// Any file from those places, under its whole name; none if it is nowhere.
    std::optional<Bytes> ReadDataFile(std::string_view relativePath);
    /// The script package, opened on first use.
    FilePackage& luaPack();

    /// In kilobytes.
    int GetMemoryCount();
    /// One collector step. Another thread may call it once the state has allowed that.
    void StepGC();
    void LuaGC();

private:
    const LuaCallback& Kept(LuaCallback& function, std::string_view name);
    /// What `ReadFile` gives, and whether it may be precompiled, which only a script from the package may be.
    ScriptFinder::Script ReadForLoading(std::string_view relativePath);
    std::optional<ScriptFinder::Script> ReadScript(std::string_view relativePath);
    std::optional<std::string> FindLoose(std::string_view name, std::string_view extension) const;

    std::mutex m_StateMutex;  // Keeps the state in being during another thread's collector step.
    std::unique_ptr<LuaState> _luaState;
    std::unique_ptr<FilePackage> _luaPack;
    // The frame's calls into the scripts, the host's most frequent: held as callbacks, which take numbers and give
    // nothing back.
    LuaCallback _updateFunc;
    LuaCallback _fixedUpdateFunc;
    LuaCallback _lateUpdateFunc;
};

}  // namespace noxa
