/*
 * Answers the indexing, assigning, comparing, printing and collecting that Lua does on class
 * tables and boxed host objects. A read first meets a small Lua closure with its caches; on a miss
 * that closure calls a C++ resolver, which finds the key, stores a reusable function where it can
 * and returns the result. The resolvers try described members first, then the built-in functions,
 * then what scripts have put in class tables, and for instances last the type's indexer. Building
 * either metatable needs `OpenMetatables` to have run, since the closure makers and the shared
 * equality function are fetched from the registry.
 */
#include "script/binding/metatables.h"

#include "engine/core/error.h"
#include "engine/core/format.h"
#include "script/binding/container_members.h"
#include "script/binding/interpreter.h"
#include "script/binding/member_calls.h"
#include "script/binding/script_names.h"
#include "script/binding/stack_values.h"

namespace noxa {
namespace {

constexpr const char* kIndexMaker = "Binder.index";
constexpr const char* kEquality = "Binder.equality";

// Written in Lua, so that the compiler can fold a method's look-up into the calling loop.
constexpr std::string_view kIndexSource = R"(
    local resolve = ...
    local methods, getters = {}, {}
    return function(self, key)
        local method = methods[key]
        if method then return method end
        local getter = getters[key]
        if getter then return getter(self) end
        return resolve(self, key, methods, getters)
    end)";

// A class's static fields and properties are read through getters that are kept for each class, as for instances.
constexpr std::string_view kClassIndexSource = R"(
    local resolve = ...
    local getters = {}
    return function(class, key)
        local own = getters[class]
        local getter = own and own[key]
        if getter then return getter() end
        return resolve(class, key, getters)
    end)";
constexpr const char* kClassIndexMaker = "Binder.classIndex";

/// The metamethods that a described member stands behind, if the type has one of that name.
constexpr std::pair<const char*, std::string_view> kOperators[] = {
    {"__add", "__add"}, {"__sub", "__sub"},   {"__mul", "__mul"}, {"__div", "__div"},
    {"__unm", "__unm"}, {"__call", "__call"}, {"__len", "Count"}, {"__pairs", "GetEnumerator"},
};

// `luaL_typerror` does not return, so the box is never null at the dereference.
HostBox& CheckBox(lua_State* lua, int index) {
    HostBox* box = HostBox::At(lua, index);
    if (!box) luaL_typerror(lua, index, "host object");
    return *box;
}

const Type& CheckClass(lua_State* lua, int index) {
    const Type* type = Interpreter::Of(lua).Classes().ClassAt(lua, index);
    if (!type) luaL_typerror(lua, index, "class");
    return *type;
}

// Tests the key's actual type, as Lua would also convert a number to text. A key such as 1 gives
// null here, which leaves it to the indexer.
const Member* MemberAt(lua_State* lua, int keyIndex, const Type& type) {
    return lua_type(lua, keyIndex) == LUA_TSTRING ? FindScripted(type, TextAt(lua, keyIndex)) : nullptr;
}

// A type that is neither a container nor declares an indexer gives null even if it has a method of
// that name, so an ordinary `Get` or `Set` never takes part in indexing.
const Member* FindIndexer(const Type& type, std::string_view name) {
    return IsContainer(type) || type.HasIndexer() ? FindScripted(type, name) : nullptr;
}

// An instance lives as long as its owner does. What is neither a handle nor an instance counts as
// alive unless it is nil.
bool IsAlive(const Value& value) {
    if (const auto* handle = value.Peek<ObjectRef>()) return !handle->IsDestroyed();
    if (const auto* instance = value.Peek<Value::Instance>()) return !instance->owner.IsDestroyed();
    return !value.IsNil();
}

/// Stores the top value in a table under the key at index 2, and leaves it on the stack.
void Remember(lua_State* lua, int table) {
    // Copies key and value, since the raw set pops two and the original value has to stay on top.
    // `table` must be an absolute index, because these pushes shift relative ones.
    lua_pushvalue(lua, 2);
    lua_pushvalue(lua, -2);
    lua_rawset(lua, table);
}

int Equal(lua_State* lua) {
    const HostBox* a = HostBox::At(lua, 1);
    const HostBox* b = HostBox::At(lua, 2);
    // Decides alone unless both sides are boxes. Two separate boxes may hold equal values, so for
    // them the result is replaced below.
    bool equal = lua_rawequal(lua, 1, 2);
    if (a && b) {
        const Value both[] = {a->value, b->value};
        // Only the left operand's type is asked for a custom `__eq`. If that does not accept this
        // pair, the values are compared.
        const Member* custom = FindScripted(*a->type, "__eq");
        equal = custom && custom->Resolve(both) ? custom->Call({}, both).IsTruthy() : both[0] == both[1];
    }
    lua_pushboolean(lua, equal);
    return 1;
}

int InstanceText(lua_State* lua) {
    const HostBox& box = CheckBox(lua, 1);
    // A destroyed object is not asked for its text; the type kept in the box still gives a name.
    PushText(lua, IsAlive(box.value) ? box.value.ToString() : "destroyed " + box.type->Name());
    return 1;
}

int ClassText(lua_State* lua) {
    PushText(lua, QualifiedName(CheckClass(lua, 1)));
    return 1;
}

int GetClassType(lua_State* lua) {
    lua_pushvalue(lua, lua_upvalueindex(1));
    return 1;
}

int ToTable(lua_State* lua) {
    Interpreter& interpreter = Interpreter::Of(lua);
    const HostBox& box = CheckBox(lua, 1);
    const bool isList = box.type->GetKind() == Type::Kind::List;
    lua_newtable(lua);
    for (const auto& [key, value] : ContainerEntries(box.value)) {
        // Lua lists start at 1, so a list's key 0 is stored as 1 and key 1 as 2. Other containers
        // keep their keys.
        PushValue(interpreter, lua, isList ? Value(*key.Peek<int64_t>() + 1) : key);
        PushValue(interpreter, lua, value);
        lua_rawset(lua, -3);
    }
    return 1;
}

/// Pushes the function for the key at index 2, if it is one that a type has without describing it.
bool PushBuiltIn(Interpreter& interpreter, lua_State* lua, const Type& type) {
    // Nothing is pushed when the result is false, so a caller can go straight on to its next
    // source.
    if (lua_type(lua, 2) != LUA_TSTRING) return false;
    const std::string_view name = TextAt(lua, 2);
    if (name == "GetClassType") {
        interpreter.Classes().PushClass(lua, type);
        lua_pushcclosure(lua, GetClassType, 1);
    } else if (name == "__eq") {
        lua_getfield(lua, LUA_REGISTRYINDEX, kEquality);
    } else if (name == "__tostring") {
        lua_pushcfunction(lua, Guarded<InstanceText>);
    } else if (name == "ToTable" && IsContainer(type)) {
        interpreter.PushFunction(lua, Guarded<ToTable>);
    } else {
        return false;
    }
    return true;
}

/// Pushes what a script has stored under the key at index 2 in the class table of the type or of a base.
bool PushScriptsOwn(Interpreter& interpreter, lua_State* lua, const Type& type) {
    // The nearest class wins, as the walk goes from the type to its bases. The raw read keeps the
    // class metatable from running, which would resolve the key all over again.
    for (const Type* each = &type; each; each = each->Base()) {
        interpreter.Classes().PushClass(lua, *each);
        lua_pushvalue(lua, 2);
        lua_rawget(lua, -2);
        lua_remove(lua, -2);
        if (!lua_isnil(lua, -1)) return true;
        lua_pop(lua, 1);
    }
    return false;
}

// (class, key, getters): getters holds a table of getters for each class.
int IndexClass(lua_State* lua) {
    constexpr int kGetters = 3;
    Interpreter& interpreter = Interpreter::Of(lua);
    const Type& type = CheckClass(lua, 1);
    const Member* member = MemberAt(lua, 2, type);
    // The caller goes into the class table itself, so the next read of this method finds it there
    // and no longer reaches `__index`.
    if (member && member->IsMethod()) {
        PushCaller(interpreter, lua, *member);
        Remember(lua, 1);
    } else if (member && member->isStatic) {
        // One metatable serves all classes, so getters are kept as `getters[class][key]`; with the
        // key alone, two classes with a static of the same name would share a getter.
        lua_pushvalue(lua, 1);
        lua_rawget(lua, kGetters);
        if (lua_isnil(lua, -1)) {
            lua_pop(lua, 1);
            lua_newtable(lua);
            lua_pushvalue(lua, 1);
            lua_pushvalue(lua, -2);
            lua_rawset(lua, kGetters);
        }
        PushCaller(interpreter, lua, *member);
        // The stack is now class, key, getters, the class's own table, caller. The caller is at 5,
        // so the table is at 4.
        Remember(lua, lua_gettop(lua) - 1);
        PushValue(interpreter, lua, member->Get({}));
    } else if (!PushBuiltIn(interpreter, lua, type) && !PushScriptsOwn(interpreter, lua, type)) {
        lua_pushnil(lua);
    }
    return 1;
}

// (class, key, value)
int AssignClass(lua_State* lua) {
    const Member* member = MemberAt(lua, 2, CheckClass(lua, 1));
    // Only static fields and properties go to the host. Anything else is stored raw in the class
    // table, where `PushScriptsOwn` finds it for this type and those derived from it.
    if (member && member->isStatic && !member->IsMethod()) {
        AssignMember(*member, {}, ValueAt(Interpreter::Of(lua), lua, 3));
    } else {
        // The raw set takes the key and value from the top, so nothing may lie above index 3.
        lua_settop(lua, 3);
        lua_rawset(lua, 1);
    }
    return 0;
}

// (instance, key, methods, getters): a key that is in neither of the two tables yet.
int IndexInstance(lua_State* lua) {
    constexpr int kMethods = 3, kGetters = 4;
    Interpreter& interpreter = Interpreter::Of(lua);
    HostBox& box = CheckBox(lua, 1);
    // After a retype the look-up starts again through the instance's present metatable. The two
    // tables passed in belong to the closure that made this call, so nothing is stored in them.
    if (interpreter.Classes().Retype(lua, 1, box)) {
        lua_settop(lua, 2);
        lua_gettable(lua, 1);
        return 1;
    }
    if (const Member* member = MemberAt(lua, 2, *box.type)) {
        PushCaller(interpreter, lua, *member);
        // The closure returns what is in `methods` as it stands, but calls what is in `getters`. A
        // property's caller in the wrong table would reach the script as a function instead of a
        // value.
        Remember(lua, member->IsMethod() ? kMethods : kGetters);
        if (!member->IsMethod()) PushValue(interpreter, lua, member->Get(member->isStatic ? Value() : box.value));
        return 1;
    }
    if (PushBuiltIn(interpreter, lua, *box.type)) {
        Remember(lua, kMethods);
        return 1;
    }
    const bool named = lua_type(lua, 2) == LUA_TSTRING;
    // Not remembered, so a script that later replaces the function in the class table is heeded at
    // the next read.
    if (named && PushScriptsOwn(interpreter, lua, *box.type)) return 1;

    // A name that the indexer does not take is a missing member, which scripts may test for.
    const Member* indexer = FindIndexer(*box.type, "Get");
    // With a `Get` that takes only numbers, `list.size` yields nil when there is no such member. A
    // key that is not a string skips this test and goes straight to the call.
    if (!indexer || (named && !indexer->Resolve(std::array{ValueAt(interpreter, lua, 2)}))) return 0;
    // Drops the two cache tables, which `CallMethod` would otherwise take for further arguments.
    lua_settop(lua, 2);
    return CallMethod(interpreter, lua, *indexer);
}

// (instance, key, value)
int AssignInstance(lua_State* lua) {
    Interpreter& interpreter = Interpreter::Of(lua);
    HostBox& box = CheckBox(lua, 1);
    // The result does not matter here, as no cache is involved. `box` is a reference, so the
    // look-ups below read the type as it is after this call.
    interpreter.Classes().Retype(lua, 1, box);
    if (const Member* member = MemberAt(lua, 2, *box.type)) {
        AssignMember(*member, box.value, ValueAt(interpreter, lua, 3));
    } else if (const Member* indexer = FindIndexer(*box.type, "Set")) {
        // The stack is already instance, key, value, just what `Set` takes. An assignment has no
        // result, so the count is dropped.
        CallMethod(interpreter, lua, *indexer);
    } else {
        // Reading a missing member gives nil, but writing one is an error.
        throw Error(Format("{0} has no member {1}", QualifiedName(*box.type), ValueAt(interpreter, lua, 2).ToString()));
    }
    return 0;
}

// Leaves nil behind, as another finaliser may still reach the box.
int Finalise(lua_State* lua) {
    Interpreter& interpreter = Interpreter::Of(lua);
    interpreter.CountFinalisedBox();
    Value value = std::exchange(CheckBox(lua, 1).value, {});
    // An instance is handed to the interpreter; a value of another kind ends with this function.
    if (value.GetKind() == Value::Kind::Instance) interpreter.Retire(std::move(value));
    return 0;
}

// Lua hands the operand of a negation over twice.
int CallWithOneOperand(lua_State* lua) {
    // The upvalue is the method's caller. Passing on the whole stack would give the method a
    // surplus argument.
    lua_pushvalue(lua, lua_upvalueindex(1));
    lua_pushvalue(lua, 1);
    lua_call(lua, 1, 1);
    return 1;
}

// Expects the table on top of the stack; once the function is pushed, it lies at -2.
void SetFunction(Interpreter& interpreter, lua_State* lua, const char* name, lua_CFunction function) {
    interpreter.PushFunction(lua, function);
    lua_setfield(lua, -2, name);
}

}  // namespace

void OpenMetatables(Interpreter& interpreter, lua_State* lua) {
    // Lua only asks for equality if both sides have the very same function.
    interpreter.PushFunction(lua, Guarded<Equal>);
    lua_setfield(lua, LUA_REGISTRYINDEX, kEquality);
    // Compiles the chunk without running it. Each later call of the stored function makes a
    // closure with fresh caches.
    if (luaL_loadbuffer(lua, kIndexSource.data(), kIndexSource.size(), "=binding") != 0) lua_error(lua);
    lua_setfield(lua, LUA_REGISTRYINDEX, kIndexMaker);
    if (luaL_loadbuffer(lua, kClassIndexSource.data(), kClassIndexSource.size(), "=binding") != 0) lua_error(lua);
    lua_setfield(lua, LUA_REGISTRYINDEX, kClassIndexMaker);
}

void PushClassMetatable(Interpreter& interpreter, lua_State* lua) {
    lua_newtable(lua);
    lua_getfield(lua, LUA_REGISTRYINDEX, kClassIndexMaker);
    interpreter.PushFunction(lua, Guarded<IndexClass>);
    lua_call(lua, 1, 1);
    lua_setfield(lua, -2, "__index");
    SetFunction(interpreter, lua, "__newindex", Guarded<AssignClass>);
    SetFunction(interpreter, lua, "__tostring", Guarded<ClassText>);
}

void PushInstanceMetatable(Interpreter& interpreter, lua_State* lua, const Type& type) {
    lua_newtable(lua);
    SealMetatable(lua);
    // The maker is called once for each metatable, so types do not share `methods` and `getters`,
    // where equal names would collide.
    lua_getfield(lua, LUA_REGISTRYINDEX, kIndexMaker);
    interpreter.PushFunction(lua, Guarded<IndexInstance>);
    lua_call(lua, 1, 1);
    lua_setfield(lua, -2, "__index");
    lua_getfield(lua, LUA_REGISTRYINDEX, kEquality);
    lua_setfield(lua, -2, "__eq");
    SetFunction(interpreter, lua, "__newindex", Guarded<AssignInstance>);
    SetFunction(interpreter, lua, "__tostring", Guarded<InstanceText>);
    SetFunction(interpreter, lua, "__gc", Guarded<Finalise>);

    // A type with `Count`, for example, gets a `__len` that calls or reads it. A metamethod
    // without a matching member stays unset.
    for (const auto& [metamethod, name] : kOperators) {
        if (const Member* member = FindScripted(type, name)) {
            PushCaller(interpreter, lua, *member);
            if (name == "__unm") lua_pushcclosure(lua, CallWithOneOperand, 1);
            lua_setfield(lua, -2, metamethod);
        }
    }
}

int IsAliveForScripts(lua_State* lua) {
    const HostBox* box = HostBox::At(lua, 1);
    // Values that are not boxes are accepted too: 0 and even `false` count as alive, and only nil
    // or a missing argument does not.
    lua_pushboolean(lua, box ? IsAlive(box->value) : !lua_isnoneornil(lua, 1));
    return 1;
}

}  // namespace noxa
