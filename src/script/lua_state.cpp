/*
 * Runs the host's requests on the Lua interpreter inside its protected calls. Whatever yields a
 * value goes through `Fetch`: a small function leaves the value on top of the stack, and it is
 * converted before the protected call ends. Look-ups by name share `PushByName`, while `CallerOf`
 * builds a Lua closure that repeats the walk without the host. The constructor sets the memory
 * budget, then opens the environment and the classes, and binds the registered types last.
 */
#include "script/lua_state.h"

#include "engine/core/log.h"
#include "engine/os/settings.h"
#include "script/binding/environment.h"
#include "script/binding/interpreter.h"
#include "script/binding/member_calls.h"
#include "script/binding/stack_values.h"

namespace noxa {
namespace {

/// The value that `push` leaves on top of the stack. It does not touch the `LuaState`, which a script may destroy.
template <class Push>
Value Fetch(Interpreter& interpreter, Push push) {
    Value value;
    interpreter.Protect([&](lua_State* lua) {
        push(lua);
        // Converted in here because the slot is only sure to hold the value during the protected
        // call, and an error raised by the conversion is caught as well.
        value = ValueAt(interpreter, lua, lua_gettop(lua));
    });
    return value;
}

void PushByName(lua_State* lua, std::string_view name) {
    // The first step is raw: scripts often make reading an undeclared global an error.
    size_t dot = name.find('.');
    // For "UI.Panel.Open" this pushes "UI" for the raw read, and the loop then follows "Panel" and
    // "Open". Without a dot `substr` takes the whole name and the loop does not run.
    PushText(lua, name.substr(0, dot));
    lua_rawget(lua, LUA_GLOBALSINDEX);
    while (dot != name.npos) {
        // The nil goes on top of what was found so far. Callers look only at the top, so the
        // values below may stay.
        if (!lua_istable(lua, -1)) return lua_pushnil(lua);
        name.remove_prefix(dot + 1);
        dot = name.find('.');
        PushText(lua, name.substr(0, dot));
        // From the second step on metamethods count, so members that a class table gets through
        // `__index` are found.
        lua_gettable(lua, -2);
    }
}

/// Makes the functions of `LuaState::CallerOf`. The globals are read raw, as `PushByName` reads them; what the chunk
/// keeps of the standard library cannot be changed by scripts afterwards. A caller returns nothing when it has called,
/// which costs the host nothing to take back.
constexpr std::string_view kCallerFactory = R"(
local rawget, type, globals = rawget, type, getfenv(1)
return function(first, ...)
    local rest, count = {...}, select("#", ...)
    if count == 1 then
        -- A name of two parts, the usual event handler's, without the walk, which makes for a shorter trace.
        local second = rest[1]
        return function(argument)
            local owner = rawget(globals, first)
            if type(owner) ~= "table" then return false end
            local value = owner[second]
            if type(value) ~= "function" then return false end
            value(argument)
        end
    end
    return function(argument)
        local value = rawget(globals, first)
        for step = 1, count do
            if type(value) ~= "table" then return false end
            value = value[rest[step]]
        end
        if type(value) ~= "function" then return false end
        value(argument)
    end
end)";

}  // namespace

LuaState::LuaState(ScriptFinder finder) : m_Interpreter(std::make_shared<Interpreter>(std::move(finder))) {
    // Generous, as it is there to keep a runaway script from taking the whole device.
    const int budget = Settings::Integer("LuaMemoryBudgetMB", 1024);
    // A negative number has to be refused before the cast to `size_t`, which would make it an
    // enormous budget.
    if (budget <= 0) throw Error(Format("The setting LuaMemoryBudgetMB is {0}, which is no number of MiB", budget));
    // The shift turns MiB into bytes: 1024 becomes 1073741824. Set before the environment opens,
    // the budget covers the libraries too.
    SetMemoryBudget(static_cast<size_t>(budget) << 20);
    m_Interpreter->Protect([this](lua_State* lua) {
        OpenEnvironment(*m_Interpreter, lua);
        m_Interpreter->Classes().Open(lua);
    });
    BindNewTypes();
}

LuaState::~LuaState() {
    // Closed explicitly, as dropping this pointer does not end the interpreter while someone else
    // shares it.
    m_Interpreter->Close();
}

ScriptFinder& LuaState::Finder() {
    return m_Interpreter->Finder();
}

void LuaState::BindNewTypes() {
    m_Interpreter->Protect([this](lua_State* lua) { m_Interpreter->Classes().BindRegistered(lua); });
}

Value LuaState::DoString(std::string_view text, std::string_view chunkName) {
    return Fetch(*m_Interpreter, [&](lua_State* lua) {
        // A failed load leaves its message on the stack, and `lua_error` throws that on to the
        // enclosing `Protect`, where errors of the running chunk end up too.
        if (luaL_loadbuffer(lua, text.data(), text.size(), std::string(chunkName).c_str()) != 0) lua_error(lua);
        // Asking for exactly one result makes Lua fill in nil when the chunk returns nothing and
        // drop any surplus.
        lua_call(lua, 0, 1);
    });
}

Value LuaState::DoFile(std::string_view name) {
    return Fetch(*m_Interpreter, [&](lua_State* lua) {
        PushScript(*m_Interpreter, lua, name);
        lua_call(lua, 0, 1);
    });
}

Value LuaState::Require(std::string_view name) {
    return Fetch(*m_Interpreter, [&](lua_State* lua) {
        // Takes the global that scripts use themselves, so host and scripts share its rules for
        // finding and remembering modules.
        lua_getglobal(lua, "require");
        PushText(lua, name);
        lua_call(lua, 1, 1);
    });
}

Value LuaState::Find(std::string_view name) {
    return Fetch(*m_Interpreter, [&](lua_State* lua) { PushByName(lua, name); });
}

Function LuaState::FindFunction(std::string_view name) {
    return FromValue<Function>(Fetch(*m_Interpreter, [&](lua_State* lua) {
        PushByName(lua, name);
        // A nil pushed on top hides the value found and makes the `Function` empty. A table with
        // `__call` is turned down here too, as it is not a function itself.
        if (!lua_isfunction(lua, -1) || IsBoundMethod(lua, -1)) lua_pushnil(lua);
    }));
}

Function LuaState::GetFunction(std::string_view name) {
    Function function = FindFunction(name);
    if (!function) Log::Warning("Lua function {0} not exists", name);
    return function;
}

Function LuaState::CallerOf(std::string_view name) {
    return FromValue<Function>(Fetch(*m_Interpreter, [&](lua_State* lua) {
        const std::string chunk(kHostCallerChunk);
        if (luaL_loadbuffer(lua, kCallerFactory.data(), kCallerFactory.size(), chunk.c_str()) != 0) lua_error(lua);
        // Running the chunk leaves the factory on the stack, and the parts of the name follow as
        // its arguments.
        lua_call(lua, 0, 1);
        // Copied first, because the loop below eats up `name` part by part.
        const std::string calledName(name);
        int steps = 0;
        // "Event.Tick" pushes "Event", then "Tick", and ends with `steps` at 2, for which the
        // factory picks its short form. A name without a dot makes one step.
        for (size_t dot = 0; dot != name.npos; ++steps) {
            dot = name.find('.');
            PushText(lua, name.substr(0, dot));
            if (dot != name.npos) name.remove_prefix(dot + 1);
        }
        lua_call(lua, steps, 1);
        NameHostCaller(lua, -1, calledName);
    }));
}

void LuaState::SetGlobal(std::string_view name, const Value& value) {
    m_Interpreter->Protect([&](lua_State* lua) {
        PushText(lua, name);
        PushValue(*m_Interpreter, lua, value);
        // Raw, so that a guard against undeclared globals on the global table does not refuse the
        // new one. A dot in the name is not followed: "A.B" becomes a single key.
        lua_rawset(lua, LUA_GLOBALSINDEX);
    });
}

std::shared_ptr<ScriptObject> LuaState::NewTable() {
    const Value table = Fetch(*m_Interpreter, [](lua_State* lua) { lua_newtable(lua); });
    // A fresh table stands for no class, so `ValueAt` has wrapped it in a `LuaReference` and the
    // `Peek` finds a script object.
    return *table.Peek<std::shared_ptr<ScriptObject>>();
}

void LuaState::SetMemoryBudget(size_t bytes) {
    m_Interpreter->SetMemoryLimit(bytes);
}

int LuaState::HostReferenceCount() const {
    return m_Interpreter->KeptCount();
}

int LuaState::MemoryCount() {
    int kilobytes = 0;
    // Even this reading goes through `Protect`, since a collector thread may be in the middle of a
    // step.
    m_Interpreter->Protect([&](lua_State* lua) { kilobytes = lua_gc(lua, LUA_GCCOUNT, 0); });
    return kilobytes;
}

void LuaState::StepCollector(int size) {
    m_Interpreter->ProtectUnlessBusy([size](lua_State* lua) { lua_gc(lua, LUA_GCSTEP, size); });
}

void LuaState::CollectGarbage() {
    m_Interpreter->Protect([](lua_State* lua) { lua_gc(lua, LUA_GCCOLLECT, 0); });
}

bool LuaState::AllowCollectorThread() {
    return m_Interpreter->AllowCollectorThread();
}

lua_State* LuaState::Native() {
    return m_Interpreter->Lua();
}

}  // namespace noxa
