#include "engine/reflect/value.h"

#include <cstring>

#include "engine/core/format.h"
#include "engine/reflect/type_builder.h"

namespace noxa {

static_assert(sizeof(Value::Small) <= sizeof(Value::Instance), "A small value would make every value larger");

Value::Value(std::string text) : m_Data(std::move(text)) {}
Value::Value(std::string_view text) : m_Data(std::string(text)) {}
Value::Value(const char* text) {
    if (text) m_Data = std::string(text);
}
Value::Value(ObjectRef object) {
    if (object.Id() != 0) m_Data = std::move(object);
}
Value::Value(Instance instance) : m_Data(std::move(instance)) {}
Value::Value(std::shared_ptr<ScriptObject> script) {
    if (script) m_Data = std::move(script);
}

Value::Value(const Value& other) : m_Data(other.m_Data) {}
Value::Value(Value&& other) noexcept : m_Data(std::move(other.m_Data)) {}
Value& Value::operator=(const Value& other) {
    m_Data = other.m_Data;
    return *this;
}
Value& Value::operator=(Value&& other) noexcept {
    m_Data = std::move(other.m_Data);
    return *this;
}

void Value::DestroyContent() {
    std::destroy_at(&m_Data);
}

const Type* Value::GetType() const {
    if (const auto* ref = Peek<ObjectRef>()) return *ref ? &ref->GetObject()->GetType() : nullptr;
    if (const auto* instance = Peek<Instance>()) return instance->type;
    if (const auto* small = Peek<Small>()) return small->type;
    return nullptr;
}

void* Value::AddressAsAny(const Type& wanted) const {
    if (const auto* ref = Peek<ObjectRef>()) {
        Object* object = ref->GetObject();
        if (!object) throw Error("The object has been destroyed");
        return object->GetType().Is(wanted) ? wanted.GetTraits().fromObject(object) : nullptr;
    }

    const Type* type = GetType();
    if (!type || !type->Is(wanted)) return nullptr;
    const auto* instance = Peek<Instance>();
    if (instance && instance->owner.IsDestroyed()) {
        throw Error(Format("The object that this {0} belongs to has been destroyed", type->Name()));
    }
    void* address = instance ? instance->address : Peek<Small>()->bytes.data();
    for (; type != &wanted; type = type->Base()) address = type->GetTraits().toBase(address);
    return address;
}

Value Value::View(const Type& type, void* address) const {
    // A small value moves with whatever holds it, so nothing can point into one.
    if (type.IsByValue() || (Peek<Small>() && type.GetTraits().plainSize > 0)) return type.CopyPlain(address);
    if (const auto* instance = Peek<Instance>()) return Value(Instance{&type, address, instance->keeper, instance->owner});
    const auto* owner = Peek<ObjectRef>();
    return Value(Instance{&type, address, nullptr, owner ? *owner : ObjectRef()});
}

std::string Value::KindName() const {
    if (const Type* type = GetType()) return type->Name();
    switch (GetKind()) {
        case Kind::Nil: return "nil";
        case Kind::Bool: return "boolean";
        case Kind::String: return "string";
        case Kind::Object: return "destroyed object";
        case Kind::Type: return "class";
        case Kind::Script: {
            const ScriptObject& script = **Peek<std::shared_ptr<ScriptObject>>();
            return script.IsFunction() ? "function" : script.IsTable() ? "table" : "script value";
        }
        default: return "number";
    }
}

std::string Value::ToString() const {
    switch (GetKind()) {
        case Kind::Bool: return ToText(*Peek<bool>());
        case Kind::Integer: return ToText(*Peek<int64_t>());
        case Kind::Unsigned: return ToText(*Peek<uint64_t>());
        case Kind::Number: return ToText(*Peek<double>());
        case Kind::String: return *Peek<std::string>();
        case Kind::Type: return (*Peek<const Type*>())->Name();
        default: break;
    }
    const Type* type = GetType();
    if (const Member* own = type ? type->Find("ToString") : nullptr; own && own->Resolve({})) {
        return own->Call(*this, {}).ToString();
    }
    if (const auto* ref = Peek<ObjectRef>(); ref && *ref) return Format("{0} ({1})", ref->GetObject()->Name(), type->Name());
    return KindName();
}

bool Value::operator==(const Value& other) const {
    if (GetKind() != other.GetKind()) {
        return IsNumeric() && other.IsNumeric() && detail::ReadNumber(*this) == detail::ReadNumber(other);
    }
    return std::visit(
        [&]<class T>(const T& own) {
            const T& theirs = *other.Peek<T>();
            if constexpr (std::is_same_v<T, Instance>) {
                return own.type == theirs.type && own.address == theirs.address;
            } else if constexpr (std::is_same_v<T, Small>) {
                return own.type == theirs.type && own.bytes == theirs.bytes;
            } else if constexpr (std::is_same_v<T, std::shared_ptr<ScriptObject>>) {
                return own->Identity() == theirs->Identity();
            } else {
                return own == theirs;
            }
        },
        m_Data);
}

}  // namespace noxa
