#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "engine/reflect/value.h"
#include "script/binding/class_binder.h"
#include "script/binding/lua_api.h"
#include "script/binding/stack_values.h"
#include "script/script_finder.h"

namespace noxa {

/// The chunk name of the small Lua functions through which the host calls a script's function by its name. Their
/// frames are left out of tracebacks, which name the function that they called by the name the host gave.
inline constexpr std::string_view kHostCallerChunk = "=[host call]";
/// Records the name under which the caller at `index`, made from `kHostCallerChunk`, calls its function.
void NameHostCaller(lua_State* lua, int index, std::string_view name);

/// What a `LuaState` shares with the references that it has handed out: Lua itself, the way into it, and the
/// release of what either side has given up.
class Interpreter : public std::enable_shared_from_this<Interpreter> {
public:
    explicit Interpreter(ScriptFinder finder);

    /// The interpreter of a C function that was made by `PushFunction`.
    static Interpreter& Of(lua_State* lua) {
        return *static_cast<Interpreter*>(lua_touserdata(lua, lua_upvalueindex(1)));
    }
    void PushFunction(lua_State* lua, lua_CFunction function);

    bool IsOpen() const { return m_Open.load(std::memory_order_relaxed); }
    /// Takes effect at once, but Lua itself goes only when the outermost call has returned.
    void Close();

    lua_State* Lua() const { return m_Lua; }
    ScriptFinder& Finder() { return m_Finder; }
    ClassBinder& Classes() { return m_Classes; }

    /// Calls the function that is kept under `reference`, as `ScriptObject::Call` has it. The one way in from the host:
    /// a call from outside all Lua calls, with few arguments and no list of results wanted, goes the short way, in
    /// line in the caller's code; the rest go apart.
    Value Call(int reference, Varargs args, std::vector<Value>* results) {
        return !results && IsPlainCall(args.size()) ? CallFromOutside(reference, args)
                                                    : CallWithin(reference, args, results);
    }
    /// Runs `body` on an empty stack. Its Lua error or its exception is thrown as a `ScriptError`.
    void Protect(const std::function<void(lua_State*)>& body);

    /// Keeps the value at `index` for the host, under a number that `PushKept` and `Call` take.
    int Keep(lua_State* lua, int index);
    /// Pushes the value kept under `reference`, nil for `LUA_REFNIL`.
    void PushKept(lua_State* lua, int reference) const;
    /// How many values the host keeps.
    int KeptCount() const { return m_KeptCount.load(std::memory_order_relaxed); }
    /// Any thread may call it, also after `Close`.
    void Release(int reference);
    /// Takes a host value from a finaliser. Those run amid any allocation and on any thread, which is no place for
    /// a destructor of the game's.
    void Retire(Value value) {
        m_Retired.push_back(std::move(value));
        m_Detours.fetch_or(kRetiredDetour);
    }
    /// Counts the host boxes that Lua has finalised. While it stays, no box has given its memory back, so a box
    /// that was seen alive is still there.
    uint64_t FinalisedBoxes() const { return m_FinalisedBoxes; }
    void CountFinalisedBox() { ++m_FinalisedBoxes; }
    /// Call it only where any host code may run.
    void DestroyRetired() {
        if (!m_Retired.empty()) [[unlikely]] {
            DestroyRetiredNow();
        }
    }

    /// An allocation that would take Lua's memory beyond the limit is refused, so that the script sees "not enough
    /// memory" and the process lives on. Once the outermost call has ended, a full collection frees what the script
    /// let go of, so that the next call need not wait for the collector to catch up.
    void SetMemoryLimit(size_t bytes) { m_Memory.limit = bytes; }
    size_t MemoryInUse() const { return m_Memory.used; }

    /// A call that is running has not taken its turn, so the first time must be outside all calls.
    bool AllowCollectorThread() {
        if (!m_Shared && m_Depth == 0) {
            m_Shared = true;
            m_Detours.fetch_or(kSharedDetour);
        }
        return m_Shared;
    }
    /// `Protect`, but another thread does nothing while the owner is in Lua: the owner may be waiting for it.
    void ProtectUnlessBusy(const std::function<void(lua_State*)>& body) {
        std::unique_lock turn(m_Turn, std::defer_lock);
        if (OnOwnerThread() || turn.try_lock()) Protect(body);
    }

private:
    class Visit;

    /// How many stays in Lua are running. Only whoever is in Lua changes it, but others read it, so it is read and
    /// written whole.
    class Depth {
    public:
        operator int() const { return m_Value.load(std::memory_order_relaxed); }
        Depth& operator=(int value) {
            m_Value.store(value, std::memory_order_relaxed);
            return *this;
        }
        int operator++(int) {
            const int was = *this;
            *this = was + 1;
            return was;
        }
        int operator--() { return *this = *this - 1; }

    private:
        std::atomic<int> m_Value = 0;
    };

    // The bottom of the main stack always holds the error handler, so an outermost call need not push it, and the
    // table of kept values, so that an outermost call reaches the function that it calls in one step.
    static constexpr int kResidentHandler = 1;
    static constexpr int kResidentKept = 2;

    /// Most calls come from host code outside Lua, with a few arguments, and want the first result only. While
    /// another thread may be in Lua the depth that it sets means nothing here, but the detours then say no anyway.
    bool IsPlainCall(size_t arguments) const {
        return (m_Detours.load(std::memory_order_relaxed) | m_Depth) == 0 && arguments <= LUA_MINSTACK;
    }

    /// `Call` from host code that no Lua call is under, while nothing waits to be released. Inline, as nearly every
    /// call from the host goes this way; what is rare goes apart, so that the common way keeps to registers.
    Value CallFromOutside(int reference, Varargs args) {
        // Nobody else is in Lua, so there is no turn to take, and the handler and the kept values lie at the bottom.
        lua_State* const lua = m_Lua;
        m_Depth = 1;
        lua_rawgeti(lua, kResidentKept, reference);
        PushFromOutside(lua, args);
        // Lua finds the handler a little quicker when it is counted from the top.
        const int arguments = static_cast<int>(args.size());
        const int top = kResidentKept + 1 + arguments;
        // All results, as that costs nothing for a function that returns none, which most callbacks are.
        const bool failed = lua_pcall(lua, arguments, LUA_MULTRET, kResidentHandler - top - 1) != 0;
        if (failed) [[unlikely]] {
            FailFromOutside();
        }
        if (lua_gettop(lua) != kResidentKept) [[unlikely]] {
            return FirstResultFromOutside();
        }
        LeaveFromOutside();
        return {};
    }
    void PushFromOutside(lua_State* lua, Varargs args) {
        try {
            for (const Value& argument : args) PushValue(*this, lua, argument);
        } catch (...) {
            lua_settop(lua, kResidentKept);
            LeaveFromOutside();
            throw;
        }
    }
    /// Ends the outermost stay with the stack at its bottom. Host objects to destroy and a close that waits show
    /// among the detours.
    void LeaveFromOutside() {
        if (m_Detours.load(std::memory_order_relaxed) != 0) [[unlikely]] {
            return LeaveOutermostDetoured();
        }
        m_Depth = 0;
    }
    [[gnu::noinline]] void LeaveOutermostDetoured();
    [[noreturn, gnu::noinline]] void FailFromOutside();
    [[gnu::noinline]] Value FirstResultFromOutside();

    Value CallWithin(int reference, Varargs args, std::vector<Value>* results);

    bool OnOwnerThread() const { return std::this_thread::get_id() == m_Owner; }
    void Unkeep(int reference);
    // Apart, as few calls want all results, and the others should not pay for the room it takes.
    [[gnu::noinline]] void CollectResults(int first, int last, std::vector<Value>& results);
    void ReleasePending();
    /// What an outermost stay does last: the collection after a refused allocation, and the host objects that Lua
    /// gave up.
    void LeaveOutermost() {
        if (m_Detours.load(std::memory_order_relaxed) & kMemoryDetour) [[unlikely]] {
            CollectAfterRefusal();
        }
        DestroyRetired();
    }
    [[gnu::noinline]] void CollectAfterRefusal();
    void DestroyRetiredNow();
    void CloseNow();
    [[noreturn]] void ThrowTop() const;

    std::atomic<int> m_KeptCount = 0;
    lua_State* m_Lua;
    ScriptFinder m_Finder;
    ClassBinder m_Classes;
    const std::thread::id m_Owner = std::this_thread::get_id();
    int m_Traceback = LUA_NOREF;
    int m_Kept = LUA_NOREF;  // The table of kept values, which also lies at the bottom of the main stack.
    int m_Trampoline = LUA_NOREF;

    std::atomic<bool> m_Open = true;
    std::shared_ptr<Interpreter> m_ClosingSelf;  // Set while a close waits for the running call.
    Depth m_Depth;
    // What sends a call off the short way, in one word so that the short way tests it once.
    static constexpr uint8_t kClosedDetour = 1, kSharedDetour = 2, kPendingDetour = 4, kRetiredDetour = 8,
                             kMemoryDetour = 16;
    std::atomic<uint8_t> m_Detours = 0;
    std::vector<Value> m_Retired;

    std::atomic<bool> m_Shared = false;
    std::recursive_mutex m_Turn;  // Held by whoever is in Lua, once a collector thread is allowed.

    std::mutex m_PendingMutex;
    std::vector<int> m_Pending;
    std::atomic<bool> m_HasPending = false;

    /// Lua's own allocator, with a count in front of it. The owner and a collector thread take turns in Lua, so the
    /// count is never changed by two at once.
    struct MemoryBudget {
        lua_Alloc allocate = nullptr;
        void* state = nullptr;
        size_t used = 0;
        size_t limit = SIZE_MAX;
        std::atomic<uint8_t>* detours = nullptr;
    };
    static void* Allocate(void* budget, void* block, size_t oldSize, size_t newSize);
    MemoryBudget m_Memory;
    // Last: placed among the fields above, which every call from the host reads, it made such a call a fifth slower.
    uint64_t m_FinalisedBoxes = 0;
};

}  // namespace noxa
