#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "engine/reflect/function.h"
#include "script/script_error.h"
#include "script/script_finder.h"

struct lua_State;

namespace noxa {

class Interpreter;

/// A Lua interpreter with the standard libraries, narrowed for scripts from a mirror, the C modules and every type of
/// the `TypeRegistry`. Its memory is bounded by the setting "LuaMemoryBudgetMB" (1024 unless set): beyond it a
/// script gets "not enough memory".
///
/// It belongs to the thread that made it. Whatever runs a script throws `ScriptError` if that fails. The functions
/// and tables that it hands out may outlive it, and a script may cause its destruction: the running call then ends
/// as usual, and nothing more can be called.
class LuaState {
public:
    explicit LuaState(ScriptFinder finder = {});
    ~LuaState();
    LuaState(const LuaState&) = delete;
    LuaState& operator=(const LuaState&) = delete;

    ScriptFinder& Finder();
    /// Binds the types that were registered after the state was made.
    void BindNewTypes();

    /// These three return the first result; `FromValue<T>` makes it a `T`.
    Value DoString(std::string_view text, std::string_view chunkName = "chunk");
    Value DoFile(std::string_view name);
    Value Require(std::string_view name);

    /// The value under a global or dotted name; nil if a step on the way is missing or no table.
    Value Find(std::string_view name);
    /// Empty if there is no function of that name. A bound method is none, as it cannot be called without its object.
    Function FindFunction(std::string_view name);
    /// The same, but a miss logs the warning "Lua function {0} not exists".
    Function GetFunction(std::string_view name);
    /// A function of one argument that follows `name` afresh each time that it is called, as `FindFunction` does, and
    /// calls what it finds there with that argument. It gives nothing back, or false when the name leads to no
    /// function. For callers that must see a function replaced between two calls, and cannot pay for a look-up from
    /// the host each time.
    Function CallerOf(std::string_view name);
    void SetGlobal(std::string_view name, const Value& value);
    std::shared_ptr<ScriptObject> NewTable();

    /// The memory in use, in kilobytes.
    int MemoryCount();
    /// In place of the setting.
    void SetMemoryBudget(size_t bytes);
    /// How many Lua values the host holds on to.
    int HostReferenceCount() const;
    /// One incremental step, or a full collection. Both also release what the host and the scripts have given up.
    void StepCollector(int size);
    void CollectGarbage();
    /// From now on another thread may call `StepCollector`; the owner's calls wait for a running step. Host objects
    /// that such a step frees are destroyed by the owner, in its next call. A step that would have to wait for the
    /// owner is left out. The first time it is refused, and answers false, from inside a script's call.
    bool AllowCollectorThread();

    /// For code that has to use Lua's own interface. It must leave the stack as it found it.
    lua_State* Native();

private:
    std::shared_ptr<Interpreter> m_Interpreter;
};

}  // namespace noxa
