/*
 * Owns the Lua state and feeds it scripts from loose folders or from a package. Start gives the
 * state a finder whose hooks lead back to this class, then runs the start-up scripts; from then on
 * the frame functions call into Lua through kept callbacks. Destroy drops the state, the callbacks
 * and the package, after which Start may run again. A mutex guards the replacing of the state
 * against a collector step on another thread.
 */
#include "framework/lua/lua_script_mgr.h"

#include "engine/core/text.h"
#include "engine/os/files.h"
#include "framework/data/file_package.h"
#include "framework/seams/platform_links.h"
#include "framework/util/util.h"
#include "resources/base/loader_settings.h"
#include "resources/base/patcher_util.h"
#include "script/lua_state.h"

namespace noxa {
namespace {

constexpr int kCollectorStep = 10;

/// Finds the loose files, which take the place of the package's.
ScriptFinder LooseFiles() {
    ScriptFinder finder;
    finder.AddSearchPath(Util::GetRuntimeDownloadPath());
    finder.AddSearchPath(Util::GetRuntimeLuaPath());
    return finder;
}

// "system/main" becomes "system/main.lua"; a name that has the extension already stays as it is.
std::string WithExtension(std::string_view name) {
    return name.ends_with(".lua") ? std::string(name) : std::string(name) + ".lua";
}

}  // namespace

LuaScriptMgr::LuaScriptMgr() = default;
LuaScriptMgr::~LuaScriptMgr() = default;

void LuaScriptMgr::Start() {
    if (_luaState) throw Error("The scripts have been started already");
    ScriptFinder finder = LooseFiles();
    finder.SetReadHook([this](std::string_view name) { return ReadFile(name); });
    // Must look in the same places as ReadScript: loose files first, then the package, where
    // "System/Main" is sought as "system/main.lua".
    finder.SetHasHook([this](std::string_view name) {
        return FindLoose(name, ".lua") || luaPack().FindFileIndex(text::ToLower(WithExtension(name)));
    });
    {
        const std::scoped_lock lock(m_StateMutex);
        _luaState = std::make_unique<LuaState>(std::move(finder));
    }
    Require("system/global");
    Require("system/main");
    CallLuaFunction("MainInit");
}

void LuaScriptMgr::Destroy() {
    // The state is taken out under the lock, which waits for a collector step on another thread to
    // end, and is closed outside it. While it closes, _luaState is already null, so calls that
    // come back here do nothing.
    std::unique_ptr<LuaState> closing;
    {
        const std::scoped_lock lock(m_StateMutex);
        closing = std::move(_luaState);
    }
    closing.reset();
    _updateFunc = _fixedUpdateFunc = _lateUpdateFunc = {};
    _luaPack.reset();
}

Function LuaScriptMgr::GetLuaFunction(std::string_view funcName) {
    return _luaState ? _luaState->GetFunction(funcName) : Function();
}

LuaResults LuaScriptMgr::CallLuaFunction(std::string_view funcName, Varargs args) {
    try {
        const Function function = GetLuaFunction(funcName);
        if (!function) return std::nullopt;
        std::vector<Value> results;
        function.Call(args, &results);
        return results;
    } catch (const std::exception& error) {
        Log::Error(error.what());
        return std::nullopt;
    }
}

const LuaCallback& LuaScriptMgr::Kept(LuaCallback& function, std::string_view name) {
    // While the function is missing, each frame looks it up again.
    if (!function) function = LuaCallback(GetLuaFunction(name));
    return function;
}

void LuaScriptMgr::Update() {
    Kept(_updateFunc, "MainUpdate")(Time::Delta(), Time::UnscaledDelta());
}

void LuaScriptMgr::FixedUpdate() {
    Kept(_fixedUpdateFunc, "MainFixedUpdate")(Time::Fixed());
}

void LuaScriptMgr::LateUpate() {
    Kept(_lateUpdateFunc, "MainLateUpdate")();
}

Value LuaScriptMgr::DoString(std::string_view text, std::string_view chunkName) {
    return _luaState ? _luaState->DoString(text, chunkName) : Value();
}

Value LuaScriptMgr::DoFile(std::string_view fileName) {
    return _luaState ? _luaState->DoFile(text::ToLower(fileName)) : Value();
}

Value LuaScriptMgr::Require(std::string_view fileName) {
    return _luaState ? _luaState->Require(text::ToLower(fileName)) : Value();
}

Bytes LuaScriptMgr::ReadFile(std::string_view relativePath) {
    std::optional<Bytes> script = ReadScript(relativePath);
    if (!script) {
        Log::Error("No File :{0}", WithExtension(relativePath));
        return {};
    }
    IScriptProfiler* profiler = Seam<IScriptProfiler>::Get();
    return profiler ? profiler->InsertProfilerCode(std::move(*script), relativePath) : std::move(*script);
}

std::optional<Bytes> LuaScriptMgr::ReadScript(std::string_view relativePath) {
    // A path from the finder settles the matter: if no file is there, the script reads as empty
    // and the package is not tried. ReadDataFile does go on to the package in that case.
    if (const auto path = FindLoose(relativePath, ".lua")) return FileExists(*path) ? noxa::ReadFile(*path) : Bytes();
    return luaPack().ReadFile(text::ToLower(WithExtension(relativePath)));
}

std::optional<Bytes> LuaScriptMgr::ReadDataFile(std::string_view relativePath) {
    if (const auto path = FindLoose(relativePath, ""); path && FileExists(*path)) return noxa::ReadFile(*path);
    return luaPack().ReadFile(text::ToLower(relativePath));
}

std::optional<std::string> LuaScriptMgr::FindLoose(std::string_view name, std::string_view extension) const {
    // Before Start there is no state to ask, so a new finder over the same folders answers.
    return _luaState ? _luaState->Finder().Find(name, extension) : LooseFiles().Find(name, extension);
}

FilePackage& LuaScriptMgr::luaPack() {
    if (!_luaPack) {
        const std::string name =
            LoaderSettings::Get().SimulateMode ? "../AssetsLua/LuaRelease/lua.pak" : GP_Util::LuaPackageName();
        _luaPack = std::make_unique<FilePackage>(JoinPath(Util::DataPath(), name), FileAccess::Read);
    }
    return *_luaPack;
}

int LuaScriptMgr::GetMemoryCount() {
    return _luaState ? _luaState->MemoryCount() : 0;
}

void LuaScriptMgr::StepGC() {
    std::unique_lock lock(m_StateMutex, std::defer_lock);
    // The main thread goes without the lock, as only it replaces the state. Another thread needs
    // the lock before it tests _luaState, since Destroy could otherwise close the state during the
    // step.
    if (!MainThread::IsCurrent()) lock.lock();
    if (_luaState) _luaState->StepCollector(kCollectorStep);
}

void LuaScriptMgr::LuaGC() {
    if (_luaState) _luaState->CollectGarbage();
}

}  // namespace noxa
