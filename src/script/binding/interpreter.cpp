#include "script/binding/interpreter.h"

#include <algorithm>

#include "engine/core/format.h"
#include "script/binding/member_calls.h"
#include "script/binding/stack_values.h"
#include "script/script_error.h"

namespace noxa {
namespace {

// Lua does not watch the machine's stack, which each round through the host uses up.
constexpr int kDeepestNesting = 100;
// Kept values are numbered densely from 1, so they stay in the table's array part, where a look-up is an index.
constexpr int kKeptSlots = 256;

// The key of the registry's table of host callers' names, whose keys are weak.
char hostCallerNames;

void PushHostCallerNames(lua_State* lua) {
    lua_pushlightuserdata(lua, &hostCallerNames);
    lua_rawget(lua, LUA_REGISTRYINDEX);
    if (!lua_isnil(lua, -1)) return;
    lua_pop(lua, 1);
    lua_newtable(lua);
    lua_newtable(lua);
    lua_pushliteral(lua, "k");
    lua_setfield(lua, -2, "__mode");
    lua_setmetatable(lua, -2);
    lua_pushlightuserdata(lua, &hostCallerNames);
    lua_pushvalue(lua, -2);
    lua_rawset(lua, LUA_REGISTRYINDEX);
}

/// The names by which the host callers on the stack called, outermost last; empty for other frames.
std::vector<std::string> HostCallsOnStack(lua_State* lua) {
    std::vector<std::string> names;
    lua_Debug frame;
    for (int level = 1; lua_getstack(lua, level, &frame); ++level) {
        lua_getinfo(lua, "Sf", &frame);
        if (frame.source != kHostCallerChunk) {
            lua_pop(lua, 1);
            continue;
        }
        PushHostCallerNames(lua);
        lua_insert(lua, -2);
        lua_rawget(lua, -2);
        names.emplace_back(lua_isstring(lua, -1) ? TextAt(lua, -1) : "");
        lua_pop(lua, 2);
    }
    return names;
}

/// Leaves out the lines of the host callers' frames, and names the function that each called.
std::string WithoutHostCalls(std::string_view traceback, const std::vector<std::string>& names) {
    const std::string callerLine = Format("\t{0}:", kHostCallerChunk.substr(1));
    std::vector<std::string> lines;
    for (size_t start = 0; start <= traceback.size();) {
        const size_t end = std::min(traceback.find('\n', start), traceback.size());
        lines.emplace_back(traceback.substr(start, end - start));
        start = end + 1;
    }
    const bool complete = std::ranges::count_if(lines, [&](const auto& line) {
                              return line.starts_with(callerLine);
                          }) == std::ssize(names);
    std::string result;
    size_t caller = 0;
    for (size_t i = 0; i < lines.size(); ++i) {
        if (lines[i].starts_with(callerLine)) continue;
        std::string line = lines[i];
        if (complete && i + 1 < lines.size() && lines[i + 1].starts_with(callerLine)) {
            const std::string& name = names[caller++];
            const size_t in = line.find(": in function ");
            if (!name.empty() && in != line.npos) line = Format("{0}: in function '{1}'", line.substr(0, in), name);
        }
        if (!result.empty()) result += '\n';
        result += line;
    }
    return result;
}

int AddTraceback(lua_State* lua) {
    if (!lua_isstring(lua, 1) && !(luaL_callmeta(lua, 1, "__tostring") && lua_isstring(lua, -1))) {
        lua_pushfstring(lua, "(the error is a %s value)", luaL_typename(lua, 1));
    }
    // An error that comes from a nested call has the whole traceback already.
    const std::string_view message = TextAt(lua, -1);
    if (message.find("\nstack traceback:") != message.npos) return 1;
    luaL_traceback(lua, lua, message.data(), 1);
    const std::string traceback = WithoutHostCalls(TextAt(lua, -1), HostCallsOnStack(lua));
    lua_pushlstring(lua, traceback.data(), traceback.size());
    return 1;
}

int RunBody(lua_State* lua) {
    const auto& body = *static_cast<const std::function<void(lua_State*)>*>(lua_touserdata(lua, 1));
    lua_pop(lua, 1);
    body(lua);
    return 0;
}

}  // namespace

void NameHostCaller(lua_State* lua, int index, std::string_view name) {
    index = index < 0 ? lua_gettop(lua) + index + 1 : index;
    PushHostCallerNames(lua);
    lua_pushvalue(lua, index);
    PushText(lua, name);
    lua_rawset(lua, -3);
    lua_pop(lua, 1);
}

/// One stay of the host in Lua. Nothing of the interpreter may be touched after it has ended.
class Interpreter::Visit {
public:
    [[gnu::always_inline]] explicit Visit(Interpreter& interpreter) : m_Host(interpreter), m_Locked(m_Host.m_Shared) {
        if (m_Locked) m_Host.m_Turn.lock();
        if (m_Host.m_Depth++ > 0) {
            m_Top = lua_gettop(m_Host.m_Lua);
            lua_rawgeti(m_Host.m_Lua, LUA_REGISTRYINDEX, m_Host.m_Traceback);
            m_Handler = m_Top + 1;
            m_First = m_Handler + 1;
            m_Outermost = false;
        }
        if (m_Host.m_HasPending.load(std::memory_order_relaxed)) m_Host.ReleasePending();
    }
    [[gnu::always_inline]] ~Visit() {
        if (!m_Left) lua_settop(m_Host.m_Lua, m_Top);
        if (m_Host.m_Depth == 1) m_Host.LeaveOutermost();
        const bool close = --m_Host.m_Depth == 0 && m_Host.m_ClosingSelf;
        if (m_Locked) m_Host.m_Turn.unlock();
        if (close) m_Host.CloseNow();
    }
    Visit(const Visit&) = delete;
    Visit& operator=(const Visit&) = delete;

    /// Pushes the value kept under `reference`.
    void PushKept(int reference) const {
        if (m_Outermost) {
            lua_rawgeti(m_Host.m_Lua, kResidentKept, reference);
        } else {
            m_Host.PushKept(m_Host.m_Lua, reference);
        }
    }
    /// Calls the function that was pushed first. Its results start at `FirstResult`.
    void Call(int arguments, int results) const {
        if (m_Host.m_Depth > kDeepestNesting) throw ScriptError("stack overflow: the host and Lua call each other");
        if (lua_pcall(m_Host.m_Lua, arguments, results, m_Handler) != 0) m_Host.ThrowTop();
    }
    int FirstResult() const { return m_First; }
    /// Given the stack's top, spares resetting it if it is where the visit found it.
    void NoteTop(int top) { m_Left = top == m_Top; }

private:
    Interpreter& m_Host;
    bool m_Locked;
    int m_Top = kResidentKept;
    int m_Handler = kResidentHandler;
    int m_First = kResidentKept + 1;
    bool m_Outermost = true;  // Else the bottom of the stack belongs to a running call.
    bool m_Left = false;
};

Interpreter::Interpreter(ScriptFinder finder) : m_Lua(luaL_newstate()), m_Finder(std::move(finder)), m_Classes(*this) {
    if (!m_Lua) throw Error("There is no memory for a Lua state");
    // Lua's own allocator stays, as it suits Lua best; the budget only counts in front of it.
    m_Memory.allocate = lua_getallocf(m_Lua, &m_Memory.state);
    m_Memory.used = static_cast<size_t>(lua_gc(m_Lua, LUA_GCCOUNT, 0)) * 1024 + lua_gc(m_Lua, LUA_GCCOUNTB, 0);
    m_Memory.detours = &m_Detours;
    lua_setallocf(m_Lua, Allocate, &m_Memory);
    lua_pushcfunction(m_Lua, AddTraceback);
    lua_pushvalue(m_Lua, kResidentHandler);
    m_Traceback = luaL_ref(m_Lua, LUA_REGISTRYINDEX);
    lua_createtable(m_Lua, kKeptSlots, 0);
    lua_pushvalue(m_Lua, kResidentKept);
    m_Kept = luaL_ref(m_Lua, LUA_REGISTRYINDEX);
    lua_pushcfunction(m_Lua, Guarded<RunBody>);
    m_Trampoline = luaL_ref(m_Lua, LUA_REGISTRYINDEX);
}

void Interpreter::PushFunction(lua_State* lua, lua_CFunction function) {
    lua_pushlightuserdata(lua, this);
    lua_pushcclosure(lua, function, 1);
}

void Interpreter::Close() {
    std::unique_lock turn(m_Turn);
    m_Open = false;
    m_Detours.fetch_or(kClosedDetour);
    m_ClosingSelf = shared_from_this();
    if (m_Depth > 0) return;
    turn.unlock();
    CloseNow();
}

void Interpreter::CloseNow() {
    const std::shared_ptr<Interpreter> self = std::move(m_ClosingSelf);
    lua_close(m_Lua);
    ReleaseCallers(*this);
    m_Lua = nullptr;
    m_Finder = {};
    DestroyRetired();
}

Value Interpreter::CallWithin(int reference, Varargs args, std::vector<Value>* results) {
    if (!IsOpen()) return {};
    Visit visit(*this);
    if (args.size() > LUA_MINSTACK && !lua_checkstack(m_Lua, static_cast<int>(args.size()))) {
        throw ScriptError("too many arguments for a Lua function");
    }
    visit.PushKept(reference);
    for (const Value& argument : args) PushValue(*this, m_Lua, argument);
    // All results, as that costs nothing for a function that returns none, which most callbacks are.
    visit.Call(static_cast<int>(args.size()), LUA_MULTRET);

    const int first = visit.FirstResult();
    const int last = lua_gettop(m_Lua);
    if (results) CollectResults(first, last, *results);
    if (last >= first) return ValueAt(*this, m_Lua, first);
    visit.NoteTop(last);
    return {};
}

void* Interpreter::Allocate(void* budget, void* block, size_t oldSize, size_t newSize) {
    MemoryBudget& memory = *static_cast<MemoryBudget*>(budget);
    const size_t had = block ? oldSize : 0;
    if (newSize > had && newSize - had > memory.limit - std::min(memory.used, memory.limit)) [[unlikely]] {
        memory.detours->fetch_or(kMemoryDetour, std::memory_order_relaxed);
        return nullptr;
    }
    void* result = memory.allocate(memory.state, block, oldSize, newSize);
    // Unsigned, so that a smaller block takes its difference off.
    if (result || newSize == 0) memory.used += newSize - had;
    return result;
}

void Interpreter::CollectAfterRefusal() {
    m_Detours.fetch_and(~kMemoryDetour);
    // Protected, as a finaliser may fail; its error is no matter here.
    lua_pushcfunction(m_Lua, [](lua_State* lua) {
        lua_gc(lua, LUA_GCCOLLECT, 0);
        return 0;
    });
    if (lua_pcall(m_Lua, 0, 0, 0) != 0) lua_pop(m_Lua, 1);
}

void Interpreter::LeaveOutermostDetoured() {
    LeaveOutermost();
    m_Depth = 0;
    if (m_ClosingSelf) CloseNow();
}

void Interpreter::FailFromOutside() {
    ScriptError error(std::string(TextAt(m_Lua, -1)));
    lua_settop(m_Lua, kResidentKept);
    LeaveFromOutside();
    throw error;
}

Value Interpreter::FirstResultFromOutside() {
    Value first;
    try {
        first = ValueAt(*this, m_Lua, kResidentKept + 1);
    } catch (...) {
        lua_settop(m_Lua, kResidentKept);
        LeaveFromOutside();
        throw;
    }
    lua_settop(m_Lua, kResidentKept);
    LeaveFromOutside();
    return first;
}

void Interpreter::CollectResults(int first, int last, std::vector<Value>& results) {
    for (int i = first; i <= last; ++i) results.push_back(ValueAt(*this, m_Lua, i));
}

void Interpreter::Protect(const std::function<void(lua_State*)>& body) {
    if (!IsOpen()) return;
    const Visit visit(*this);
    lua_rawgeti(m_Lua, LUA_REGISTRYINDEX, m_Trampoline);
    lua_pushlightuserdata(m_Lua, const_cast<void*>(static_cast<const void*>(&body)));
    visit.Call(1, 0);
}

void Interpreter::ThrowTop() const {
    throw ScriptError(std::string(TextAt(m_Lua, -1)));
}

int Interpreter::Keep(lua_State* lua, int index) {
    if (index < 0 && index > LUA_REGISTRYINDEX) index += lua_gettop(lua) + 1;
    lua_rawgeti(lua, LUA_REGISTRYINDEX, m_Kept);
    lua_pushvalue(lua, index);
    const int reference = luaL_ref(lua, -2);
    lua_pop(lua, 1);
    if (reference != LUA_REFNIL) ++m_KeptCount;
    return reference;
}

void Interpreter::PushKept(lua_State* lua, int reference) const {
    lua_rawgeti(lua, LUA_REGISTRYINDEX, m_Kept);
    lua_rawgeti(lua, -1, reference);
    lua_remove(lua, -2);
}

void Interpreter::Release(int reference) {
    if (!IsOpen()) return;
    if (reference != LUA_REFNIL && reference != LUA_NOREF) --m_KeptCount;
    if (OnOwnerThread() && !m_Shared) return Unkeep(reference);

    const std::lock_guard lock(m_PendingMutex);
    m_Pending.push_back(reference);
    m_HasPending = true;
    m_Detours.fetch_or(kPendingDetour);
}

void Interpreter::Unkeep(int reference) {
    lua_rawgeti(m_Lua, LUA_REGISTRYINDEX, m_Kept);
    luaL_unref(m_Lua, -1, reference);
    lua_pop(m_Lua, 1);
}

void Interpreter::ReleasePending() {
    const std::lock_guard lock(m_PendingMutex);
    for (const int reference : m_Pending) Unkeep(reference);
    m_Pending.clear();
    m_HasPending = false;
    m_Detours.fetch_and(~kPendingDetour);
}

void Interpreter::DestroyRetiredNow() {
    if (!OnOwnerThread()) return;
    // One at a time, as a destructor may run Lua and so retire more.
    while (!m_Retired.empty()) {
        const Value last = std::move(m_Retired.back());
        m_Retired.pop_back();
    }
    m_Detours.fetch_and(~kRetiredDetour);
}

}  // namespace noxa
