#include "script/binding/container_members.h"

#include "engine/core/error.h"
#include "engine/core/format.h"
#include "engine/reflect/type_builder.h"

namespace noxa {
namespace {

template <class Ops>
const Ops& OpsOf(const Value& container, const Ops* Type::Traits::*kind) {
    const Type* type = container.GetType();
    if (!type || !(type->GetTraits().*kind)) {
        throw Error(Format("a live list or map of the method's own kind expected, got {0}", container.KindName()));
    }
    return *(type->GetTraits().*kind);
}

/// Walks a copy of the entries, so the container may change meanwhile. Calling it steps too, as `for` does.
class Enumerator {
public:
    struct Entry {
        static void Describe(TypeBuilder<Entry>& type) {
            type.Name("MapEntry").Field("Key", &Entry::key, Scripted).Field("Value", &Entry::value, Scripted);
        }

        Value key;
        Value value;
    };

    static void Describe(TypeBuilder<Enumerator>& type) {
        type.Name("Enumerator")
            .Property("Current", &Enumerator::Current, Scripted)
            .Method("MoveNext", &Enumerator::MoveNext, Scripted)
            .Method("Reset", &Enumerator::Reset, Scripted)
            .Method("__call", &Enumerator::Step, Scripted);
    }

    explicit Enumerator(const Value& container)
        : m_Entries(ContainerEntries(container)), m_Keyed(container.GetType()->GetKind() == Type::Kind::Map) {}

private:
    bool OnEntry() const { return m_Steps > 0 && m_Steps <= m_Entries.size(); }
    bool MoveNext() { return ++m_Steps <= m_Entries.size(); }
    void Reset() { m_Steps = 0; }
    Value Current() const {
        if (!OnEntry()) return {};
        const auto& [key, value] = m_Entries[m_Steps - 1];
        return m_Keyed ? ToValue(Entry{key, value}) : value;
    }
    std::tuple<Value, Value> Step(Varargs) { return MoveNext() ? m_Entries[m_Steps - 1] : std::pair<Value, Value>(); }

    std::vector<std::pair<Value, Value>> m_Entries;
    bool m_Keyed;
    size_t m_Steps = 0;
};

class AnyList {
public:
    static void Describe(TypeBuilder<AnyList>& type) { type.Name("List"); }

    explicit AnyList(const Value& self)
        : m_Self(self), m_Ops(OpsOf(self, &Type::Traits::list)), m_List(self.AddressAs(*self.GetType())) {}

    int64_t Count() const { return static_cast<int64_t>(m_Ops.size(m_List)); }
    Value Get(int64_t index) const { return m_Ops.get(m_List, Checked(index, Count())); }
    void Set(int64_t index, const Value& value) const { m_Ops.set(m_List, Checked(index, Count()), value); }
    void Add(const Value& value) const { Insert(Count(), value); }
    void Insert(int64_t index, const Value& value) const {
        Resizable().insert(m_List, Checked(index, Count() + 1), value);
    }
    void RemoveAt(int64_t index) const { Resizable().erase(m_List, Checked(index, Count())); }
    void Clear() const { Resizable().resize(m_List, 0); }
    bool Contains(const Value& value) const { return IndexOf(value) >= 0; }
    Enumerator GetEnumerator() const { return Enumerator(m_Self); }

    bool Remove(const Value& value) const {
        const int64_t index = IndexOf(value);
        if (index >= 0) RemoveAt(index);
        return index >= 0;
    }

    int64_t IndexOf(const Value& value) const {
        // A script's 0.1 is not the 0.1 that a list of floats holds.
        const double* number = m_Ops.element == &SlotOf<float>() ? value.Peek<double>() : nullptr;
        const Value wanted = number ? ToValue(static_cast<float>(*number)) : value;
        for (int64_t i = 0; i < Count(); ++i) {
            if (Get(i) == wanted) return i;
        }
        return -1;
    }

private:
    size_t Checked(int64_t index, int64_t limit) const {
        if (index < 0 || index >= limit) throw Error(Format("index {0} is out of range: Count is {1}", index, Count()));
        return static_cast<size_t>(index);
    }
    const ListOps& Resizable() const {
        if (!m_Ops.resize) throw Error("the array has a fixed size");
        return m_Ops;
    }

    const Value& m_Self;
    const ListOps& m_Ops;
    void* m_List;
};

class AnyMap {
public:
    static void Describe(TypeBuilder<AnyMap>& type) { type.Name("Map"); }

    explicit AnyMap(const Value& self)
        : m_Self(self), m_Ops(OpsOf(self, &Type::Traits::map)), m_Map(self.AddressAs(*self.GetType())) {}

    int64_t Count() const { return static_cast<int64_t>(m_Ops.size(m_Map)); }
    Value Get(const Value& key) const { return Takes(key) ? m_Ops.get(m_Map, key) : Value(); }
    void Set(const Value& key, const Value& value) const { m_Ops.set(m_Map, key, value); }
    bool ContainsKey(const Value& key) const { return Takes(key) && m_Ops.contains(m_Map, key); }
    std::tuple<bool, Value> TryGetValue(const Value& key, const Value& /*placeholder*/) const {
        return {ContainsKey(key), Get(key)};
    }
    bool Remove(const Value& key) const { return Takes(key) && m_Ops.erase(m_Map, key); }
    void Clear() const { m_Ops.clear(m_Map); }
    std::vector<Value> Keys() const { return Column<0>(); }
    std::vector<Value> Values() const { return Column<1>(); }
    Enumerator GetEnumerator() const { return Enumerator(m_Self); }

    void Add(const Value& key, const Value& value) const {
        if (ContainsKey(key)) throw Error(Format("the map already has the key {0}", key.ToString()));
        Set(key, value);
    }

private:
    bool Takes(const Value& key) const { return m_Ops.key->fit(key) != Fit::None; }
    template <size_t Side>
    std::vector<Value> Column() const {
        std::vector<Value> column;
        for (const auto& entry : m_Ops.entries(m_Map)) column.push_back(std::get<Side>(entry));
        return column;
    }

    const Value& m_Self;
    const MapOps& m_Ops;
    void* m_Map;
};

/// Describes methods of `AnyList` or `AnyMap` as members whose object is the container itself.
template <class View>
class MemberTable {
public:
    template <class F>
    MemberTable& Method(const std::string& name, F method) {
        Add(name).overloads.push_back(Bind(method));
        return *this;
    }
    template <class F>
    MemberTable& Property(const std::string& name, F getter) {
        Add(name).getter = Bind(getter);
        return *this;
    }
    const Member* Find(std::string_view name) const {
        const auto found = m_Members.find(name);
        return found == m_Members.end() ? nullptr : &found->second;
    }

private:
    Member& Add(const std::string& name) {
        return m_Members[name] = Member{.name = name, .owner = &TypeOf<View>(), .flags = Scripted};
    }
    template <class F>
    static Overload Bind(F method) {
        const detail::Binding bound = detail::BindMethod<View>(method);
        return {&InvokeOnView<F>, bound.target, bound.parameters, bound.result};
    }
    template <class F>
    static Value InvokeOnView(const Overload& overload, const Value& self, Varargs args) {
        View view(self);
        const auto invoke = detail::BindMethod<View>(F{}).invoke;
        return invoke(overload, Value(Value::Instance{&TypeOf<View>(), &view}), args);
    }

    TextMap<Member> m_Members;
};

const MemberTable<AnyList>& ListMembers() {
    static const auto members = MemberTable<AnyList>()
                                    .Property("Count", &AnyList::Count)
                                    .Property("Length", &AnyList::Count)
                                    .Method("Get", &AnyList::Get)
                                    .Method("Set", &AnyList::Set)
                                    .Method("Add", &AnyList::Add)
                                    .Method("Insert", &AnyList::Insert)
                                    .Method("Remove", &AnyList::Remove)
                                    .Method("RemoveAt", &AnyList::RemoveAt)
                                    .Method("Clear", &AnyList::Clear)
                                    .Method("Contains", &AnyList::Contains)
                                    .Method("IndexOf", &AnyList::IndexOf)
                                    .Method("GetEnumerator", &AnyList::GetEnumerator);
    return members;
}

const MemberTable<AnyMap>& MapMembers() {
    static const auto members = MemberTable<AnyMap>()
                                    .Property("Count", &AnyMap::Count)
                                    .Property("Keys", &AnyMap::Keys)
                                    .Property("Values", &AnyMap::Values)
                                    .Method("Get", &AnyMap::Get)
                                    .Method("Set", &AnyMap::Set)
                                    .Method("Add", &AnyMap::Add)
                                    .Method("Remove", &AnyMap::Remove)
                                    .Method("Clear", &AnyMap::Clear)
                                    .Method("ContainsKey", &AnyMap::ContainsKey)
                                    .Method("TryGetValue", &AnyMap::TryGetValue)
                                    .Method("GetEnumerator", &AnyMap::GetEnumerator);
    return members;
}

}  // namespace

const Member* FindContainerMember(const Type& type, std::string_view name) {
    if (type.GetTraits().list) return ListMembers().Find(name);
    if (type.GetTraits().map) return MapMembers().Find(name);
    return nullptr;
}

std::vector<std::pair<Value, Value>> ContainerEntries(const Value& container) {
    if (const Type* type = container.GetType(); type && type->GetTraits().map) {
        return type->GetTraits().map->entries(container.AddressAs(*type));
    }
    const AnyList list(container);
    std::vector<std::pair<Value, Value>> entries;
    for (int64_t i = 0; i < list.Count(); ++i) entries.emplace_back(i, list.Get(i));
    return entries;
}

}  // namespace noxa
