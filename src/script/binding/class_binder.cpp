#include "script/binding/class_binder.h"

#include <map>

#include "engine/core/text.h"
#include "engine/reflect/registry.h"
#include "script/binding/metatables.h"
#include "script/binding/stack_values.h"

namespace noxa {
namespace {

/// Stores the top value under a dotted name, making the tables on the way, and pops it.
void Place(lua_State* lua, const std::string& path) {
    const std::vector<std::string> steps = text::Split(path, '.');
    lua_pushvalue(lua, LUA_GLOBALSINDEX);
    for (const std::string& step : std::span(steps).first(steps.size() - 1)) {
        PushText(lua, step);
        lua_rawget(lua, -2);
        if (!lua_istable(lua, -1)) {
            lua_pop(lua, 1);
            lua_newtable(lua);
            PushText(lua, step);
            lua_pushvalue(lua, -2);
            lua_rawset(lua, -4);
        }
        lua_remove(lua, -2);
    }
    PushText(lua, steps.back());
    lua_pushvalue(lua, -3);
    lua_rawset(lua, -3);
    lua_pop(lua, 2);
}

/// A part of a destroyed object may have left its address to something new.
bool IsOutdated(const Value& known, const Value& fresh) {
    const auto* instance = known.Peek<Value::Instance>();
    return instance && instance->owner.IsDestroyed() && instance->owner != fresh.Peek<Value::Instance>()->owner;
}

}  // namespace

void ClassBinder::Open(lua_State* lua) {
    OpenMetatables(m_Interpreter, lua);
    PushClassMetatable(m_Interpreter, lua);
    m_ClassMetatable = luaL_ref(lua, LUA_REGISTRYINDEX);
    PushWeakTable(lua);
    m_Objects = luaL_ref(lua, LUA_REGISTRYINDEX);
}

void ClassBinder::BindRegistered(lua_State* lua) {
    // In the order of their names, so that a class is in place before those that are nested in it.
    std::map<std::string, const Type*> places;
    for (const auto& [name, entry] : TypeRegistry::Get().Entries()) {
        if (std::exchange(m_Bindings[entry.type].placed, true)) continue;
        if (!entry.module.empty()) places.emplace(entry.module + "." + entry.type->Name(), entry.type);
        if (entry.module != TypeRegistry::kEngine) places.emplace(entry.type->Name(), entry.type);
    }
    for (const auto& [path, type] : places) {
        PushClass(lua, *type);
        Place(lua, path);
    }
}

void ClassBinder::PushClass(lua_State* lua, const Type& type) {
    int& table = m_Bindings[&type].classTable;
    if (table == LUA_NOREF) {
        lua_newtable(lua);
        lua_rawgeti(lua, LUA_REGISTRYINDEX, m_ClassMetatable);
        lua_setmetatable(lua, -2);
        m_TypeOfTable.emplace(lua_topointer(lua, -1), &type);
        table = luaL_ref(lua, LUA_REGISTRYINDEX);
    }
    lua_rawgeti(lua, LUA_REGISTRYINDEX, table);
}

const Type* ClassBinder::ClassAt(lua_State* lua, int index) const {
    const auto found = m_TypeOfTable.find(lua_topointer(lua, index));
    return found == m_TypeOfTable.end() ? nullptr : found->second;
}

void ClassBinder::PushInstance(lua_State* lua, const Value& value) {
    if (const auto* handle = value.Peek<ObjectRef>()) {
        const Object* object = handle->GetObject();
        return PushInterned(lua, m_Objects, handle->Id(), object ? object->GetType() : TypeOf<Object>(), value);
    }
    const auto* instance = value.Peek<Value::Instance>();
    if (!instance) return PushNewBox(lua, *value.Peek<Value::Small>()->type, value);
    if (instance->type->IsByValue()) return PushNewBox(lua, *instance->type, value);

    int& instances = m_Bindings[instance->type].instances;
    if (instances == LUA_NOREF) {
        PushWeakTable(lua);
        instances = luaL_ref(lua, LUA_REGISTRYINDEX);
    }
    const auto address = static_cast<double>(reinterpret_cast<uintptr_t>(instance->address));
    PushInterned(lua, instances, address, *instance->type, value);
}

bool ClassBinder::Retype(lua_State* lua, int index, HostBox& box) {
    const auto* handle = box.value.Peek<ObjectRef>();
    const Object* object = handle ? handle->GetObject() : nullptr;
    if (!object || &object->GetType() == box.type) return false;
    box.type = &object->GetType();
    PushMetatable(lua, *box.type);
    lua_setmetatable(lua, index);
    return true;
}

void ClassBinder::PushMetatable(lua_State* lua, const Type& type) {
    int& metatable = m_Bindings[&type].metatable;
    if (metatable == LUA_NOREF) {
        PushInstanceMetatable(m_Interpreter, lua, type);
        metatable = luaL_ref(lua, LUA_REGISTRYINDEX);
    }
    lua_rawgeti(lua, LUA_REGISTRYINDEX, metatable);
}

void ClassBinder::PushPlainMetatable(lua_State* lua, const Type& type) {
    int& plain = m_Bindings[&type].plainMetatable;
    if (plain == LUA_NOREF) {
        // A copy, which shares the functions and with them what they have learnt of the members.
        PushMetatable(lua, type);
        lua_newtable(lua);
        for (lua_pushnil(lua); lua_next(lua, -3) != 0;) {
            lua_pushvalue(lua, -2);
            lua_insert(lua, -2);
            lua_rawset(lua, -4);
        }
        lua_pushnil(lua);
        lua_setfield(lua, -2, "__gc");
        lua_remove(lua, -2);
        plain = luaL_ref(lua, LUA_REGISTRYINDEX);
    }
    lua_rawgeti(lua, LUA_REGISTRYINDEX, plain);
}

void ClassBinder::PushNewBox(lua_State* lua, const Type& type, const Value& value) {
    // Collecting a box that has a finaliser takes a call into it, and a second cycle before its memory is free. A
    // small value has nothing to finalise, so its box may come before its metatable, which the first box of a type
    // makes.
    if (value.GetKind() == Value::Kind::Small) {
        new (lua_newuserdata(lua, sizeof(HostBox))) HostBox{.type = &type, .value = value};
        PushPlainMetatable(lua, type);
    } else {
        PushMetatable(lua, type);
        new (lua_newuserdata(lua, sizeof(HostBox))) HostBox{.type = &type, .value = value};
        lua_insert(lua, -2);
    }
    lua_setmetatable(lua, -2);
}

void ClassBinder::PushInterned(lua_State* lua, int table, double key, const Type& type, const Value& value) {
    lua_rawgeti(lua, LUA_REGISTRYINDEX, table);
    lua_pushnumber(lua, key);
    lua_rawget(lua, -2);
    if (auto* known = static_cast<HostBox*>(lua_touserdata(lua, -1)); known && !IsOutdated(known->value, value)) {
        Retype(lua, lua_gettop(lua), *known);
    } else {
        lua_pop(lua, 1);
        PushNewBox(lua, type, value);
        lua_pushnumber(lua, key);
        lua_pushvalue(lua, -2);
        lua_rawset(lua, -4);
    }
    lua_remove(lua, -2);
}

}  // namespace noxa
