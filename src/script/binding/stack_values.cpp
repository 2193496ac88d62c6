/*
 * Carries the values that the header's inline number paths leave over between the host and Lua's
 * stack. Going out, the kind of the `Value` picks the push: simple kinds become Lua's own, host
 * objects go through the interpreter's class bindings, and script objects push what they refer to.
 * Coming in, the Lua type picks the conversion, and a value without a host counterpart is held by
 * a `LuaReference`.
 */
#include "script/binding/stack_values.h"

#include "engine/reflect/type_builder.h"
#include "script/binding/interpreter.h"
#include "script/binding/lua_reference.h"
#include "script/binding/wide_integer.h"
#include "script/raw_address.h"

namespace noxa {
namespace {

void PushScriptObject(const Interpreter& interpreter, lua_State* lua, const ScriptObject* object) {
    // The cast also gives null for a null `object`, so an empty script value and a foreign kind of
    // `ScriptObject` both arrive as nil.
    const auto* reference = dynamic_cast<const LuaReference*>(object);
    reference ? reference->Push(interpreter, lua) : lua_pushnil(lua);
}

void PushSmall(Interpreter& interpreter, lua_State* lua, const Value& value) {
    // A raw address becomes light user data, which `OtherValueAt` turns back into a `RawAddress`.
    // Any other small value needs a metatable for its members and goes out as an instance.
    if (value.Peek<Value::Small>()->type == &TypeOf<RawAddress>()) {
        return lua_pushlightuserdata(lua, const_cast<void*>(FromValue<RawAddress>(value).address));
    }
    interpreter.Classes().PushInstance(lua, value);
}

}  // namespace

void detail::PushOtherValue(Interpreter& interpreter, lua_State* lua, const Value& value) {
    using enum Value::Kind;
    switch (value.GetKind()) {
        case Nil: return lua_pushnil(lua);
        case Bool: return lua_pushboolean(lua, *value.Peek<bool>());
        // A cast to double would round 9007199254740993 to 9007199254740992; `PushInteger` keeps
        // every digit.
        case Integer: return PushInteger(lua, WideInteger::Signed(*value.Peek<int64_t>()));
        case Unsigned: return PushInteger(lua, WideInteger::Unsigned(*value.Peek<uint64_t>()));
        case Number: return lua_pushnumber(lua, *value.Peek<double>());
        case String: return PushText(lua, *value.Peek<std::string>());
        case Object:
        case Instance: return interpreter.Classes().PushInstance(lua, value);
        case Small: return PushSmall(interpreter, lua, value);
        case Script: return PushScriptObject(interpreter, lua, value.Peek<std::shared_ptr<ScriptObject>>()->get());
        case Type: return interpreter.Classes().PushClass(lua, **value.Peek<const noxa::Type*>());
    }
}

Value detail::OtherValueAt(Interpreter& interpreter, lua_State* lua, int index, int luaType) {
    switch (luaType) {
        case LUA_TBOOLEAN: return lua_toboolean(lua, index) != 0;
        case LUA_TSTRING: return TextAt(lua, index);
        case LUA_TLIGHTUSERDATA: return ToValue(RawAddress{lua_touserdata(lua, index)});
        // Functions and coroutines leave the switch for the reference at the end, as does a table
        // that stands for no class.
        case LUA_TFUNCTION:
        case LUA_TTHREAD: break;
        case LUA_TTABLE:
            if (const Type* type = interpreter.Classes().ClassAt(lua, index)) return Value(*type);
            break;
        default:
            // What gets here is full user data or C data. User data that is neither a host box nor
            // a 64-bit integer falls through to the reference as well.
            if (const HostBox* box = HostBox::At(lua, index)) return box->value;
            if (const std::optional<WideInteger> integer = WideIntegerAt(lua, index)) {
                return integer->isUnsigned ? Value(integer->bits) : Value(static_cast<int64_t>(integer->bits));
            }
    }
    return Value(std::shared_ptr<ScriptObject>(std::make_shared<LuaReference>(interpreter, lua, index)));
}

int PushResults(Interpreter& interpreter, lua_State* lua, const Value& value) {
    const auto* instance = value.Peek<Value::Instance>();
    if (!instance || instance->type != &TypeOf<Results>()) {
        PushValue(interpreter, lua, value);
        return 1;
    }
    const std::vector<Value>& values = FromValue<Results>(value).values;
    // Lua promises a C function only a few free slots, so a long list needs room made first. An
    // empty `Results` pushes nothing and returns 0.
    luaL_checkstack(lua, static_cast<int>(values.size()), "too many results");
    for (const Value& each : values) PushValue(interpreter, lua, each);
    return static_cast<int>(values.size());
}

}  // namespace noxa
