#pragma once

#include <memory>

#include "engine/reflect/value.h"

struct lua_State;

namespace noxa {

class Interpreter;

/// Keeps a Lua value alive for the host. It may be destroyed on any thread.
class LuaReference final : public ScriptObject {
public:
    LuaReference(Interpreter& interpreter, lua_State* lua, int index);
    ~LuaReference() override;
    LuaReference(const LuaReference&) = delete;
    LuaReference& operator=(const LuaReference&) = delete;

    /// Pushes nil into any interpreter but its own.
    void Push(const Interpreter& target, lua_State* lua) const;
    /// Where the value is kept, for callers that go to the interpreter themselves.
    Interpreter& Owner() const { return *m_Interpreter; }
    int Reference() const { return m_Reference; }

    bool IsAlive() const override;
    const void* Identity() const override { return m_Identity; }
    bool IsFunction() const override;
    Value Call(Varargs args, std::vector<Value>* results) override;
    bool IsTable() const override;
    Value Get(const Value& key) const override;
    void Set(const Value& key, const Value& value) override;
    std::vector<Value> Elements() const override;
    std::vector<std::pair<Value, Value>> Entries() const override;

private:
    /// Runs `body(interpreter, lua)` with the value at index 1, if it is a table.
    template <class Body>
    void WithTable(Body body) const;

    std::shared_ptr<Interpreter> m_Interpreter;
    const void* m_Identity;
    int m_LuaType;
    int m_Reference;
};

}  // namespace noxa
