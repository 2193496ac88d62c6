#include <google/protobuf/descriptor.h>
#include <google/protobuf/descriptor.pb.h>
#include <google/protobuf/dynamic_message.h>

#include <algorithm>
#include <climits>
#include <limits>
#include <list>
#include <memory>

#include "engine/core/error.h"
#include "engine/core/format.h"
#include "script/binding/lua_api.h"
#include "script/binding/wide_integer.h"
#include "script/modules/modules.h"
#include "script/raw_address.h"

namespace noxa {
namespace {

namespace pb = google::protobuf;
using Field = pb::FieldDescriptor;

// The upvalues of the module's functions.
constexpr int kSchemaIndex = lua_upvalueindex(1);
constexpr int kDefaultsIndex = lua_upvalueindex(2);  // By type name, the metatable that gives a message's defaults.

/// The message types that scripts have registered.
class Schema : pb::DescriptorPool::ErrorCollector {
public:
    void Register(std::string_view descriptorSet) {
        pb::FileDescriptorSet set;
        if (!set.ParseFromArray(descriptorSet.data(), static_cast<int>(descriptorSet.size())) || set.file().empty()) {
            throw Error("the bytes are no descriptor set");
        }
        // Imports go first. If no file is ready, building any of them names the one that is missing.
        std::list<pb::FileDescriptorProto> waiting(set.file().begin(), set.file().end());
        while (!waiting.empty()) {
            auto file = std::ranges::find_if(waiting, [this](const auto& each) { return HasImportsOf(each); });
            if (file == waiting.end()) file = waiting.begin();
            m_Problem.clear();
            if (!m_Pool.BuildFileCollectingErrors(*file, this)) throw Error(m_Problem);
            waiting.erase(file);
        }
    }

    std::unique_ptr<pb::Message> New(std::string_view typeName) {
        const pb::Descriptor* type = m_Pool.FindMessageTypeByName(std::string(typeName));
        if (!type) throw Error(Format("the message type {0} is not registered", typeName));
        return std::unique_ptr<pb::Message>(m_Factory.GetPrototype(type)->New());
    }

private:
    bool HasImportsOf(const pb::FileDescriptorProto& file) const {
        return std::ranges::all_of(file.dependency(), [this](const auto& name) { return m_Pool.FindFileByName(name); });
    }
    void AddError(const std::string& file, const std::string& element, const pb::Message*, ErrorLocation,
                  const std::string& message) override {
        if (m_Problem.empty()) m_Problem = Format("{0}: {1}: {2}", file, element, message);
    }

    pb::DescriptorPool m_Pool;
    pb::DynamicMessageFactory m_Factory;
    std::string m_Problem;
};

struct SchemaHolder {
    static constexpr const char* kMetatable = "protobuf schema";

    std::unique_ptr<Schema> schema;
};

Schema& SchemaOf(lua_State* lua) {
    const auto& holder = *static_cast<SchemaHolder*>(lua_touserdata(lua, kSchemaIndex));
    if (!holder.schema) throw Error("the interpreter is closing");
    return *holder.schema;
}

/// Fills messages from tables. Each step works on the value on top of the stack, and leaves it there.
class Encoder {
public:
    explicit Encoder(lua_State* lua) : m_Lua(lua) {}

    void Fill(pb::Message& message) {
        if (++m_Depth > kDeepest) throw Error("the table is nested too deeply, or contains itself");
        const pb::Descriptor& type = *message.GetDescriptor();
        for (int i = 0; i < type.field_count(); ++i) {
            const Field& field = *type.field(i);
            // Raw, so that the defaults of a decoded message do not count as set.
            PushText(m_Lua, field.name());
            lua_rawget(m_Lua, -2);
            if (!lua_isnil(m_Lua, -1)) {
                field.is_map() ? FillMap(message, field)
                               : field.is_repeated() ? FillList(message, field) : Store(message, field);
            }
            lua_pop(m_Lua, 1);
        }
        --m_Depth;
    }

private:
    static constexpr int kDeepest = 100;

    void FillList(pb::Message& message, const Field& field) {
        Expect(lua_istable(m_Lua, -1), field, "a table");
        const int count = static_cast<int>(lua_objlen(m_Lua, -1));
        for (int i = 1; i <= count; ++i) {
            lua_rawgeti(m_Lua, -1, i);
            Store(message, field);
            lua_pop(m_Lua, 1);
        }
    }

    void FillMap(pb::Message& message, const Field& field) {
        Expect(lua_istable(m_Lua, -1), field, "a table");
        for (lua_pushnil(m_Lua); lua_next(m_Lua, -2); lua_pop(m_Lua, 2)) {
            pb::Message& entry = *message.GetReflection()->AddMessage(&message, &field);
            Store(entry, *field.message_type()->map_value());
            // A copy, since reading a number as a text would change the key under `lua_next`.
            lua_pushvalue(m_Lua, -2);
            Store(entry, *field.message_type()->map_key());
        }
    }

    /// Sets a single field, or appends to a repeated one.
    void Store(pb::Message& message, const Field& field) {
        using R = pb::Reflection;
        const R& access = *message.GetReflection();
        const auto put = [&](auto set, auto add, auto value) {
            (access.*(field.is_repeated() ? add : set))(&message, &field, std::move(value));
        };
        switch (field.cpp_type()) {
            case Field::CPPTYPE_INT32: return put(&R::SetInt32, &R::AddInt32, Integer<int32_t>(field));
            case Field::CPPTYPE_INT64: return put(&R::SetInt64, &R::AddInt64, Integer<int64_t>(field));
            case Field::CPPTYPE_UINT32: return put(&R::SetUInt32, &R::AddUInt32, Integer<uint32_t>(field));
            case Field::CPPTYPE_UINT64: return put(&R::SetUInt64, &R::AddUInt64, Integer<uint64_t>(field));
            case Field::CPPTYPE_DOUBLE: return put(&R::SetDouble, &R::AddDouble, Number(field));
            case Field::CPPTYPE_FLOAT: return put(&R::SetFloat, &R::AddFloat, static_cast<float>(Number(field)));
            case Field::CPPTYPE_ENUM: return put(&R::SetEnumValue, &R::AddEnumValue, Enumerator(field));
            case Field::CPPTYPE_BOOL:
                Expect(lua_isboolean(m_Lua, -1), field, "a boolean");
                return put(&R::SetBool, &R::AddBool, lua_toboolean(m_Lua, -1) != 0);
            case Field::CPPTYPE_STRING:
                Expect(lua_isstring(m_Lua, -1), field, "a string");
                return put(&R::SetString, &R::AddString, std::string(TextAt(m_Lua, -1)));
            case Field::CPPTYPE_MESSAGE:
                Expect(lua_istable(m_Lua, -1), field, "a table");
                return Fill(field.is_repeated() ? *access.AddMessage(&message, &field)
                                                : *access.MutableMessage(&message, &field));
        }
    }

    template <class T>
    T Integer(const Field& field) const {
        const std::optional<WideInteger> integer = IntegerAt(m_Lua, -1);
        const bool fits = integer && (integer->IsNegative() ? std::in_range<T>(static_cast<int64_t>(integer->bits))
                                                            : std::in_range<T>(integer->bits));
        Expect(fits, field, "a whole number in its range");
        return static_cast<T>(integer->bits);
    }

    double Number(const Field& field) const {
        Expect(lua_isnumber(m_Lua, -1), field, "a number");
        return lua_tonumber(m_Lua, -1);
    }

    int Enumerator(const Field& field) const {
        if (lua_type(m_Lua, -1) != LUA_TSTRING) return Integer<int32_t>(field);
        const pb::EnumValueDescriptor* value = field.enum_type()->FindValueByName(std::string(TextAt(m_Lua, -1)));
        Expect(value != nullptr, field, "one of its enumerators");
        return value->number();
    }

    static void Expect(bool holds, const Field& field, std::string_view what) {
        if (!holds) throw Error(Format("the field {0} takes {1}", field.full_name(), what));
    }

    lua_State* m_Lua;
    int m_Depth = 0;
};

/// Pushes messages as tables.
class Decoder {
public:
    explicit Decoder(lua_State* lua) : m_Lua(lua) {}

    void Push(const pb::Message& message) {
        const pb::Descriptor& type = *message.GetDescriptor();
        lua_createtable(m_Lua, 0, type.field_count());
        for (int i = 0; i < type.field_count(); ++i) {
            const Field& field = *type.field(i);
            if (field.has_presence() && !message.GetReflection()->HasField(message, &field)) continue;
            field.is_repeated() ? PushRepeated(message, field) : PushField(message, field);
            lua_setfield(m_Lua, -2, field.name().c_str());
        }
        PushDefaults(message);
        lua_setmetatable(m_Lua, -2);
    }

private:
    void PushRepeated(const pb::Message& message, const Field& field) {
        const int count = message.GetReflection()->FieldSize(message, &field);
        lua_newtable(m_Lua);
        for (int i = 0; i < count; ++i) {
            if (field.is_map()) {
                const pb::Message& entry = message.GetReflection()->GetRepeatedMessage(message, &field, i);
                PushField(entry, *field.message_type()->map_key());
                PushField(entry, *field.message_type()->map_value());
            } else {
                lua_pushinteger(m_Lua, i + 1);
                PushField(message, field, i);
            }
            lua_rawset(m_Lua, -3);
        }
    }

    /// A single field, or one element of a repeated one.
    void PushField(const pb::Message& message, const Field& field, int element = 0) {
        using R = pb::Reflection;
        const R& access = *message.GetReflection();
        const auto get = [&](auto single, auto repeated) {
            return field.is_repeated() ? (access.*repeated)(message, &field, element) : (access.*single)(message, &field);
        };
        switch (field.cpp_type()) {
            case Field::CPPTYPE_INT32: return lua_pushnumber(m_Lua, get(&R::GetInt32, &R::GetRepeatedInt32));
            case Field::CPPTYPE_UINT32: return lua_pushnumber(m_Lua, get(&R::GetUInt32, &R::GetRepeatedUInt32));
            case Field::CPPTYPE_DOUBLE: return lua_pushnumber(m_Lua, get(&R::GetDouble, &R::GetRepeatedDouble));
            case Field::CPPTYPE_FLOAT: return lua_pushnumber(m_Lua, get(&R::GetFloat, &R::GetRepeatedFloat));
            case Field::CPPTYPE_ENUM: return lua_pushnumber(m_Lua, get(&R::GetEnumValue, &R::GetRepeatedEnumValue));
            case Field::CPPTYPE_BOOL: return lua_pushboolean(m_Lua, get(&R::GetBool, &R::GetRepeatedBool));
            case Field::CPPTYPE_STRING: return PushText(m_Lua, get(&R::GetString, &R::GetRepeatedString));
            case Field::CPPTYPE_INT64:
                return PushInteger(m_Lua, WideInteger::Signed(get(&R::GetInt64, &R::GetRepeatedInt64)));
            case Field::CPPTYPE_UINT64:
                return PushInteger(m_Lua, WideInteger::Unsigned(get(&R::GetUInt64, &R::GetRepeatedUInt64)));
            case Field::CPPTYPE_MESSAGE:
                return Push(field.is_repeated() ? access.GetRepeatedMessage(message, &field, element)
                                                : access.GetMessage(message, &field));
        }
    }

    /// Pushes the metatable through which an absent optional field reads as its default.
    void PushDefaults(const pb::Message& message) {
        const pb::Descriptor& type = *message.GetDescriptor();
        lua_getfield(m_Lua, kDefaultsIndex, type.full_name().c_str());
        if (!lua_isnil(m_Lua, -1)) return;
        lua_pop(m_Lua, 1);

        const std::unique_ptr<pb::Message> blank(message.New());
        lua_newtable(m_Lua);
        lua_newtable(m_Lua);
        for (int i = 0; i < type.field_count(); ++i) {
            const Field& field = *type.field(i);
            if (!field.has_presence() || field.message_type() || field.real_containing_oneof()) continue;
            PushField(*blank, field);
            lua_setfield(m_Lua, -2, field.name().c_str());
        }
        lua_setfield(m_Lua, -2, "__index");
        lua_pushvalue(m_Lua, -1);
        lua_setfield(m_Lua, kDefaultsIndex, type.full_name().c_str());
    }

    lua_State* m_Lua;
};

int Register(lua_State* lua) {
    SchemaOf(lua).Register(CheckText(lua, 1));
    lua_pushboolean(lua, true);
    return 1;
}

int Encode(lua_State* lua) {
    const std::unique_ptr<pb::Message> message = SchemaOf(lua).New(CheckText(lua, 1));
    luaL_checktype(lua, 2, LUA_TTABLE);
    lua_settop(lua, 2);
    Encoder(lua).Fill(*message);
    if (!message->IsInitialized()) throw Error("required fields are missing: " + message->InitializationErrorString());
    PushText(lua, message->SerializePartialAsString());
    return 1;
}

/// A string, or an address with a length inside bytes that the host has lent out.
std::string_view CheckEncoded(lua_State* lua) {
    if (!lua_islightuserdata(lua, 2)) return CheckText(lua, 2);
    const auto* address = static_cast<const char*>(lua_touserdata(lua, 2));
    const lua_Number size = luaL_checknumber(lua, 3);
    luaL_argcheck(lua, size >= 0 && size <= INT_MAX && LentBytes::Contains(address, static_cast<size_t>(size)), 2,
                  "no bytes that the host lent out lie there");
    return {address, static_cast<size_t>(size)};
}

int Decode(lua_State* lua) {
    const std::string_view bytes = CheckEncoded(lua);
    const std::unique_ptr<pb::Message> message = SchemaOf(lua).New(CheckText(lua, 1));
    if (!message->ParsePartialFromArray(bytes.data(), static_cast<int>(bytes.size())) || !message->IsInitialized()) {
        lua_pushnil(lua);
        PushText(lua, "the bytes are no valid " + message->GetTypeName());
        return 2;
    }
    Decoder(lua).Push(*message);
    return 1;
}

int FreeSchema(lua_State* lua) {
    CheckUserValue<SchemaHolder>(lua, 1).schema.reset();
    return 0;
}

}  // namespace

int OpenProtobufModule(lua_State* lua) {
    constexpr luaL_Reg kFinaliser[] = {{"__gc", FreeSchema}, {}};
    constexpr luaL_Reg kFunctions[] = {
        {"register", Guarded<Register>}, {"encode", Guarded<Encode>}, {"decode", Guarded<Decode>}, {}};
    DefineMetatable(lua, SchemaHolder::kMetatable, kFinaliser, nullptr);

    lua_newtable(lua);
    PushUserValue<SchemaHolder>(lua, std::make_unique<Schema>());
    lua_newtable(lua);
    luaL_setfuncs(lua, kFunctions, 2);
    return 1;
}

}  // namespace noxa
