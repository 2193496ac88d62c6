#include "engine/reflect/conversion.h"

#include "engine/core/format.h"
#include "engine/reflect/type_builder.h"

namespace noxa::detail {
namespace {

[[noreturn]] void ThrowNotA(std::string_view expected, const Value& value) {
    throw Error(Format("expected {0}, got {1}", expected, value.KindName()));
}

const ScriptObject* AsTable(const Value& value) {
    const auto* script = value.Peek<std::shared_ptr<ScriptObject>>();
    return script && (*script)->IsTable() ? script->get() : nullptr;
}

std::vector<Value> ElementsOf(const Value& value) {
    if (const ScriptObject* table = AsTable(value)) return table->Elements();
    const ListOps& ops = *value.GetType()->GetTraits().list;
    const void* list = value.AddressAs(*value.GetType());
    std::vector<Value> elements;
    for (size_t i = 0; i < ops.size(list); ++i) elements.push_back(ops.get(list, i));
    return elements;
}

std::vector<std::pair<Value, Value>> EntriesOf(const Value& value) {
    if (const ScriptObject* table = AsTable(value)) return table->Entries();
    return value.GetType()->GetTraits().map->entries(value.AddressAs(*value.GetType()));
}

}  // namespace

void ThrowMismatch(const Slot& expected, const Value& value) {
    ThrowNotA(expected.Name(), value);
}

Fit FitBool(const Value& value) {
    return value.Peek<bool>() ? Fit::Exact : value.IsNil() ? Fit::Loose : Fit::None;
}

Fit FitInteger(const Value& value) {
    if (const double* number = value.Peek<double>()) return *number == std::trunc(*number) ? Fit::Exact : Fit::Loose;
    return value.IsNumeric() ? Fit::Exact : Fit::None;
}

Fit FitNumber(const Value& value) {
    return value.Peek<double>() ? Fit::Exact : value.IsNumeric() ? Fit::Converted : Fit::None;
}

Fit FitString(const Value& value) {
    return value.Peek<std::string>() ? Fit::Exact : value.IsNil() || value.IsNumeric() ? Fit::Loose : Fit::None;
}

Fit FitBytes(const Value& value) {
    if (value.Peek<std::string>()) return Fit::Exact;
    return value.GetType() == &TypeOf<Bytes>() ? Fit::Converted : value.IsNil() ? Fit::Loose : Fit::None;
}

Fit FitClass(const Value& value, const Type& type) {
    const Type* actual = value.GetType();
    return actual == &type ? Fit::Exact : actual && actual->Is(type) ? Fit::Converted : Fit::None;
}

Fit FitHandle(const Value& value, const Type& type) {
    const auto* ref = value.Peek<ObjectRef>();
    return value.IsNil() || (ref && !*ref) ? Fit::Converted : FitClass(value, type);
}

Fit FitContainer(const Value& value, const Type& type) {
    const Type* actual = value.GetType();
    if (actual == &type) return Fit::Exact;
    if (AsTable(value) || (actual && actual->GetKind() == type.GetKind())) return Fit::Converted;
    if (value.Peek<std::string>() && &type == &TypeOf<Bytes>()) return Fit::Converted;
    return value.IsNil() ? Fit::Loose : Fit::None;
}

int64_t ReadInteger(const Value& value) {
    if (const auto* number = value.Peek<double>()) return IntegerOf(*number);
    if (const auto* number = value.Peek<int64_t>()) return *number;
    if (const auto* number = value.Peek<uint64_t>()) return static_cast<int64_t>(*number);
    ThrowNotA("number", value);
}

double ReadNumber(const Value& value) {
    if (const auto* number = value.Peek<double>()) return *number;
    if (const auto* number = value.Peek<uint64_t>()) return static_cast<double>(*number);
    return static_cast<double>(ReadInteger(value));
}

std::string ReadString(const Value& value) {
    if (FitString(value) == Fit::None) ThrowNotA("string", value);
    return value.IsNil() ? std::string() : value.ToString();
}

ByteSpan ReadBytes(const Value& value) {
    if (const auto* text = value.Peek<std::string>()) return AsBytes(*text);
    if (value.IsNil()) return {};
    return *static_cast<const Bytes*>(ReadClass(value, TypeOf<Bytes>()));
}

void* ReadClass(const Value& value, const Type& type) {
    void* address = value.AddressAs(type);
    if (!address) ThrowNotA(type.Name(), value);
    return address;
}

ObjectRef ReadHandle(const Value& value, const Type& type) {
    if (FitHandle(value, type) == Fit::None) ThrowNotA(type.Name(), value);
    return value.IsNil() ? ObjectRef() : *value.Peek<ObjectRef>();
}

std::shared_ptr<void> ReadShared(const Value& value, const Type& type) {
    if (value.IsNil()) return nullptr;
    const bool isContainer = type.GetTraits().list || type.GetTraits().map;
    if (isContainer && value.GetType() != &type) {
        const std::shared_ptr<void> container = type.GetTraits().newRecord();
        FillContainer(container.get(), type, value);
        return container;
    }

    void* address = ReadClass(value, type);
    const auto* instance = value.Peek<Value::Instance>();
    if (instance && !instance->owner) return {instance->keeper, address};
    // It lies inside an object or inside the value itself, and cannot be shared: plain values are copied.
    if (type.GetTraits().plainSize == 0 || !type.GetTraits().newRecord) ThrowNotA("a shared " + type.Name(), value);
    const std::shared_ptr<void> copy = type.GetTraits().newRecord();
    std::memcpy(copy.get(), address, type.GetTraits().plainSize);
    return copy;
}

void FillContainer(void* container, const Type& type, const Value& value) {
    if (FitContainer(value, type) == Fit::None) ThrowNotA(type.Name(), value);
    if (value.IsNil()) return;
    if (const auto* text = value.Peek<std::string>()) {
        *static_cast<Bytes*>(container) = ToBytes(*text);
    } else if (const ListOps* list = type.GetTraits().list) {
        const std::vector<Value> elements = ElementsOf(value);
        if (list->resize) list->resize(container, elements.size());
        if (elements.size() > list->size(container)) ThrowNotA(Format("{0} elements", list->size(container)), value);
        for (size_t i = 0; i < elements.size(); ++i) list->set(container, i, elements[i]);
    } else {
        for (const auto& [key, element] : EntriesOf(value)) type.GetTraits().map->set(container, key, element);
    }
}

}  // namespace noxa::detail
