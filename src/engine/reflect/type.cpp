/*
 * Builds each type's description on first request and answers from it: which overload suits a
 * call, which member has a name, how to make or copy a value. Build runs under one lock and
 * publishes the result in the slot that TypeOf reads without locking. Member::Call has Resolve
 * score the overloads, fills in missing arguments and invokes the best one.
 */
#include "engine/reflect/type.h"

#include <cstring>
#include <typeindex>

#include "engine/core/format.h"
#include "engine/core/pool.h"
#include "engine/core/text.h"
#include "engine/reflect/type_builder.h"

namespace noxa {
namespace {

struct KnownTypes {
    // Recursive, because Build holds it while a description asks TypeOf for other types on the
    // same thread.
    std::recursive_mutex mutex;
    std::unordered_map<const void*, const Type*> bySlot;
    std::unordered_map<std::type_index, const Type*> byId;
};

KnownTypes& Known() {
    // The object is not destroyed at exit, so destructors of statics can still look types up.
    static KnownTypes& known = *new KnownTypes;
    return known;
}

std::string DefaultName(const Type::Traits& traits) {
    if (traits.list) return "List";
    if (traits.map) return "Map";
    return text::Replace(ReadableTypeName(*traits.id), "::", ".");
}

bool IsVariadic(const Overload& overload) {
    return !overload.parameters.empty() && overload.parameters.back()->kind == Slot::Kind::Varargs;
}

size_t FixedCount(const Overload& overload) {
    return overload.parameters.size() - IsVariadic(overload);
}

const Value* DefaultOf(const Overload& overload, size_t index) {
    // With three parameters and one default, index 2 is 1 from the end and gets it, while index 1
    // is 2 from the end and gets null.
    const size_t fromEnd = overload.parameters.size() - index;
    return fromEnd <= overload.defaults.size() ? &overload.defaults.end()[-static_cast<ptrdiff_t>(fromEnd)] : nullptr;
}

/// Higher is better; none if the overload cannot take the arguments.
std::optional<int> Score(const Overload& overload, Varargs args) {
    const size_t fixed = FixedCount(overload);
    if (args.size() > fixed && !IsVariadic(overload)) return std::nullopt;
    int score = 0;
    for (size_t i = 0; i < fixed; ++i) {
        const Slot& parameter = *overload.parameters[i];
        if (i >= args.size()) {
            if (!parameter.optional && !DefaultOf(overload, i)) return std::nullopt;
            --score;
            continue;
        }
        const Fit fit = parameter.fit(args[i]);
        if (fit == Fit::None) return std::nullopt;
        // A fit counts 16, 32 or 48 and an omitted argument costs 1, so between overloads that fit
        // equally well the one with fewer omissions wins: 48 beats 47.
        score += static_cast<int>(fit) * 16;
    }
    return score;
}

}  // namespace

std::string Slot::Name() const {
    if (type) {
        const Type& described = type();
        if (const ListOps* list = described.GetTraits().list) return list->element->Name() + "[]";
        if (const MapOps* map = described.GetTraits().map) return Format("Map<{0}, {1}>", map->key->Name(), map->element->Name());
        return described.Name();
    }
    switch (kind) {
        case Kind::Void: return "nothing";
        case Kind::Bool: return "boolean";
        case Kind::Integer: return "integer";
        case Kind::Number: return "number";
        case Kind::String: return "string";
        case Kind::Function: return "function";
        case Kind::Type: return "class";
        case Kind::Varargs: return "...";
        default: return "any";
    }
}

void Member::Set(const Value& self, const Value& value) const {
    if (!setter) throw Error(Format("{0}.{1} is read-only", owner->Name(), name));
    setter.Invoke(self, {&value, 1});
}

const Overload* Member::Resolve(Varargs args) const {
    const Overload* best = nullptr;
    std::optional<int> bestScore;
    for (const Overload& overload : overloads) {
        // An empty optional compares less than any score, even a negative one, so unsuitable
        // overloads lose; a tie keeps the earlier overload.
        if (const auto score = Score(overload, args); score > bestScore) {
            best = &overload;
            bestScore = score;
        }
    }
    return best;
}

Value Member::Call(const Value& self, Varargs args) const {
    const Overload* overload = Resolve(args);
    if (!overload) throw Error(Format("invalid arguments to method: {0}.{1}", owner->Name(), name));
    if (args.size() >= FixedCount(*overload)) return overload->Invoke(self, args);

    ScratchList<Value> completed;
    completed.assign(args.begin(), args.end());
    while (completed.size() < FixedCount(*overload)) {
        const Value* given = DefaultOf(*overload, completed.size());
        // Score accepted the gap, so a parameter without a default is optional and takes nil.
        completed.push_back(given ? *given : Value());
    }
    return overload->Invoke(self, completed);
}

const Type& Type::Build(std::atomic<const Type*>& slot, Traits (*traitsOf)()) {
    const std::scoped_lock lock(Known().mutex);
    // Finds the finished type if another thread got here first, or the unfinished one if a
    // description asks for itself.
    if (const auto begun = Known().bySlot.find(&slot); begun != Known().bySlot.end()) return *begun->second;

    // Describing the base may already have described this type.
    const Traits traits = traitsOf();
    if (slot) return *slot;
    Type& type = *new Type();
    // Entered before describe runs, so that a request from inside it ends at the lookup above
    // instead of building again.
    Known().bySlot.emplace(&slot, &type);
    type.m_Traits = traits;
    type.m_Name = DefaultName(traits);
    if (traits.base) {
        // The lineage runs from the root, so Is can compare a single place: a class two levels
        // down has its root at index 0 and itself at 2.
        type.m_Lineage = traits.base->m_Lineage;
        type.m_Stored = traits.base->m_Stored;
        type.m_HasIndexer = traits.base->m_HasIndexer;
    }
    type.m_Lineage.push_back(&type);
    traits.describe(type);

    Known().byId.emplace(*traits.id, &type);
    // Stored last, with release order to match the acquire in TypeOf, so a thread that sees the
    // pointer sees the whole description.
    slot.store(&type, std::memory_order_release);
    return type;
}

const Type* Type::FindById(const std::type_info& id) {
    const std::scoped_lock lock(Known().mutex);
    const auto found = Known().byId.find(id);
    return found == Known().byId.end() ? nullptr : found->second;
}

const Member* Type::Find(std::string_view name) const {
    for (const Type* type = this; type; type = type->Base()) {
        if (const auto found = type->m_ByName.find(name); found != type->m_ByName.end()) return found->second;
    }
    return nullptr;
}

Value Type::New() const {
    if (GetKind() == Kind::Object) return ObjectRef(&NewObject());
    if (!m_Traits.newRecord) throw Error(Format("A {0} cannot be made without arguments", m_Name));
    std::shared_ptr<void> record = m_Traits.newRecord();
    void* address = record.get();
    return Value(Value::Instance{this, address, std::move(record), {}});
}

Object& Type::NewObject() const {
    if (!m_Traits.newObject) throw Error(Format("A {0} cannot be made by its type alone", m_Name));
    Object& object = *m_Traits.newObject();
    Adopt(object);
    return object;
}

Value Type::CopyPlain(const void* address) const {
    const size_t size = m_Traits.plainSize;
    if (Value::Small small{this}; size <= small.bytes.size()) {
        std::memcpy(small.bytes.data(), address, size);
        return Value(small);
    }
    // Whole units of max_align_t keep the copy aligned; the division rounds down, so one is added.
    // With units of 32 bytes, 40 bytes take 40 / 32 + 1 = 2.
    const auto copy = std::make_shared_for_overwrite<std::max_align_t[]>(size / sizeof(std::max_align_t) + 1);
    std::memcpy(copy.get(), address, size);
    return Value(Value::Instance{this, copy.get(), copy, {}});
}

Value Type::FromText(std::string_view text) const {
    const Value argument(text);
    return m_FromText ? m_FromText.Invoke({}, {&argument, 1}) : Value();
}

void Type::FinishLoad(const Value& self) const {
    // The root comes first, so a hook can rely on those of its bases having run.
    for (const Type* type : m_Lineage) {
        if (type->m_AfterLoad) type->m_AfterLoad.Invoke(self, {});
    }
}

}  // namespace noxa
