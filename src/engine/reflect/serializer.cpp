/*
 * Moves values between JSON and described types, and copies them, by walking stored members, lists
 * and maps. Load picks a routine by the kind of its target; the routine makes new values with Read
 * or fills a nested record through Load again, so the two recurse together. Errors are caught
 * where the path is known, and Fault either reports them and lets the load go on or throws them
 * with the path in front. CopyStored and CopyContent recurse from value to value, with Duplicate
 * making the new parts.
 */
#include "engine/reflect/serializer.h"

#include "engine/core/format.h"
#include "engine/core/text.h"
#include "engine/reflect/registry.h"

namespace noxa {
namespace {

using Kind = Slot::Kind;

/// A fault that already names its place.
struct PlacedFault : Error {
    using Error::Error;
};

std::string Within(const std::string& place, std::string_view name) {
    return place.empty() ? std::string(name) : Format("{0}.{1}", place, name);
}

/// Whether a value is certain to be a view, so that changing it changes its holder.
bool IsView(const Value& value) {
    // Type::New sets a keeper and no owner, so a new record is no view; neither is nil or a plain
    // number, which holds no instance.
    const auto* instance = value.Peek<Value::Instance>();
    return instance && (instance->owner || !instance->keeper);
}

/// Whether a member is loaded and copied by changing what it holds, which keeps the defaults of its holder.
bool IsFilledInPlace(const Slot& slot) {
    // An optional record may hold nothing to fill, so it is replaced whole, like a shared one.
    return slot.kind == Kind::Record && !slot.optional;
}

/// Whether plain assignment makes a full copy of it: it has no references and no shared parts.
bool IsFlat(const Slot& slot) {
    // A list of integers is flat, a list of references is not. A record with a std::string member
    // has no plainSize, as PlainValue asks for a trivial destructor, and so is copied member by
    // member.
    if (slot.kind == Kind::Object || slot.kind == Kind::Shared || slot.kind == Kind::Any) return false;
    if (slot.kind != Kind::Record) return true;
    const Type::Traits& traits = slot.type().GetTraits();
    if (traits.list) return IsFlat(*traits.list->element);
    if (traits.map) return IsFlat(*traits.map->key) && IsFlat(*traits.map->element);
    return traits.plainSize > 0;
}

Value ReadInteger(const Json& json) {
    // A negative integer whose floating form is positive lies beyond int64_t, and its bits are
    // read as unsigned: -1 with about 1.8e19 becomes 18446744073709551615.
    const int64_t number = json.AsInteger();
    return number < 0 && json.AsNumber() > 0 ? Value(static_cast<uint64_t>(number)) : Value(number);
}

Value ReadNumber(const Json& json) {
    if (json.IsString() && json.AsString().ends_with("Infinity")) {
        if (const auto number = text::ParseDouble(json.AsString())) return *number;
    }
    return json.AsNumber();
}

Value ReadEnum(const Json& json, const Type& type) {
    if (!json.IsString()) return ReadInteger(json);
    if (const Member* constant = type.Find(json.AsString()); constant && constant->isStatic && constant->getter) {
        return constant->Get({});
    }
    if (Value parsed = type.FromText(json.AsString()); !parsed.IsNil()) return parsed;
    throw Error(Format("\"{0}\" is no value of {1}", json.AsString(), type.Name()));
}

Value ReadTextForm(const std::string& text, const Type& type) {
    if (&type != &TypeOf<Bytes>()) return type.FromText(text);
    if (auto bytes = FromBase64(text)) return ToValue(std::move(*bytes));
    throw Error("the text is not Base64");
}

const Type& ActualType(const Json& json, const Type& declared) {
    // A type with a member called "type" keeps that key for the member, so the key cannot name a
    // derived type there.
    const Json* name = declared.Find("type") ? nullptr : json.Find("type");
    const Type& actual = name ? TypeRegistry::Get().Require(name->AsString(), &declared) : declared;
    // Require uses the declared type just to choose its hint, so a name that exists but is
    // unrelated has to be refused here.
    if (!actual.Is(declared)) throw Error(Format("{0} is no {1}", actual.Name(), declared.Name()));
    return actual;
}

using Remap = std::function<Object*(Object&)>;

void CopyContent(const Value& from, const Value& to, const Remap& remap);

Value Duplicate(const Value& value, const Remap& remap) {
    if (const auto* ref = value.Peek<ObjectRef>(); ref && *ref && remap) return ObjectRef(remap(*ref->GetObject()));
    const auto* instance = value.Peek<Value::Instance>();
    // A record without stored members has nothing to copy over, so the value itself is handed on
    // instead of an empty new record.
    if (!instance || (instance->type->GetKind() == Type::Kind::Record && instance->type->StoredMembers().empty())) {
        return value;
    }
    // Nothing remembers earlier copies, so two members that share one record end up with a copy
    // each.
    const Value copy = instance->type->New();
    CopyContent(value, copy, remap);
    return copy;
}

void CopyContent(const Value& from, const Value& to, const Remap& remap) {
    const Type& type = *from.GetType();
    const void* source = from.AddressAs(type);
    void* target = to.AddressAs(type);
    if (const ListOps* list = type.GetTraits().list) {
        if (list->resize) list->resize(target, list->size(source));
        for (size_t i = 0; i < list->size(source); ++i) list->set(target, i, Duplicate(list->get(source, i), remap));
    } else if (const MapOps* map = type.GetTraits().map) {
        // A list has its places overwritten, but a map would keep keys that the source lacks.
        map->clear(target);
        for (const auto& [key, element] : map->entries(source)) {
            map->set(target, Duplicate(key, remap), Duplicate(element, remap));
        }
    } else {
        CopyStored(from, to, remap);
    }
}

/// A hint for a mistyped field name, " (did you mean `name`?)", or nothing.
std::string NearestStoredField(const Type& type, std::string_view key) {
    std::vector<std::string> names;
    for (const Member* member : type.StoredMembers()) names.push_back(member->name);
    const auto nearest = text::Nearest(key, names);
    return nearest ? Format(" (did you mean `{0}`?)", *nearest) : "";
}

Json SlotToJson(const Value& value, const Slot& slot) {
    // LoadMember skips a null for a string that is not optional, so "" is what lets a saved empty
    // text replace a default when loaded.
    return value.IsNil() && slot.kind == Kind::String ? Json("") : ToJson(value);
}

}  // namespace

void JsonLoader::Fault(const std::string& place, const std::string& message) const {
    const std::string fault = place.empty() ? message : place + ": " + message;
    // PlacedFault tells the handlers further out that the path is complete. With onFault set this
    // returns, and the load goes on.
    if (!onFault) throw PlacedFault(fault);
    onFault(fault);
}

void JsonLoader::Load(const Json& json, const Value& target, const std::string& place) const {
    try {
        switch (target.GetType()->GetKind()) {
            case Type::Kind::List: return LoadList(json, target, place);
            case Type::Kind::Map: return LoadMap(json, target, place);
            default: return LoadRecord(json, target, place);
        }
    } catch (const PlacedFault&) {
        // Caught ahead of std::exception, its base, since that handler would put a second path in
        // front.
        throw;
    } catch (const std::exception& error) {
        Fault(place, error.what());
    }
}

void JsonLoader::LoadRecord(const Json& json, const Value& target, const std::string& place) const {
    const Type& type = *target.GetType();
    const std::vector<const Member*>& members = type.StoredMembers();
    if (json.IsObject()) {
        for (const Member* member : members) {
            if (const Json* given = json.Find(member->name)) LoadMember(*given, target, *member, place);
        }
        for (const auto& [key, value] : json.GetMembers()) {
            const Member* member = type.Find(key);
            if (ignoreUnknownKeys || key == "type" || (member && member->Has(Stored))) continue;
            Fault(place, Format("{0} has no stored field \"{1}\"{2}", type.Name(), key, NearestStoredField(type, key)));
        }
    } else if (members.size() == 1) {
        // A record of one member takes JSON that is not an object as that member, even an array:
        // with one list member, [1, 2] fills the list.
        LoadMember(json, target, *members.front(), place);
    } else {
        if (!json.IsArray()) throw Error(Format("expected a {0}", type.Name()));
        const Json::Array& items = json.Items();
        if (items.size() > members.size())
            throw Error(Format("a {0} has only {1} fields", type.Name(), members.size()));
        // Fewer items are fine: [1, 2] for three members sets the first two and leaves the third
        // as it was.
        for (size_t i = 0; i < items.size(); ++i) LoadMember(items[i], target, *members[i], place);
    }
    // The hooks run after the members, also when some faults went to onFault; an error thrown
    // above skips them.
    type.FinishLoad(target);
}

void JsonLoader::LoadMember(const Json& json, const Value& target, const Member& member,
                            const std::string& holder) const {
    const Slot& slot = member.GetSlot();
    const std::string place = Within(holder, member.name);
    try {
        // Null leaves such a member with the value it has; for optional, object and shared slots
        // it goes on and assigns nil.
        if (json.IsNull() && !slot.optional && slot.kind != Kind::Object && slot.kind != Kind::Shared) return;
        const bool replaces = !IsFilledInPlace(slot) || json.IsString() || json.IsNumber();
        if (replaces) return member.Set(target, Read(json, slot, place));
        const Value content = member.Get(target);
        Load(json, content, place);
        // Get may have returned a copy, as for a by-value type, and the filled copy must be stored
        // or the change is lost. A view has already changed the holder.
        if (member.setter && !IsView(content)) member.Set(target, content);
    } catch (const PlacedFault&) {
        throw;
    } catch (const std::exception& error) {
        Fault(place, error.what());
    }
}

void JsonLoader::LoadList(const Json& json, const Value& target, const std::string& place) const {
    const ListOps& ops = *target.GetType()->GetTraits().list;
    void* list = target.AddressAs(*target.GetType());
    const Json::Array& items = json.Items();
    if (ops.resize) {
        ops.resize(list, 0);
        ops.resize(list, items.size());
    }
    // A fixed list keeps its size, so too many items are refused before the first is written;
    // fewer leave the last places untouched.
    if (items.size() > ops.size(list)) throw Error(Format("the list has only {0} places", ops.size(list)));

    for (size_t i = 0; i < items.size(); ++i) {
        const auto here = [&] { return Format("{0}[{1}]", place, i); };
        const bool nests = items[i].IsObject() || items[i].IsArray();
        try {
            ops.set(list, i, Read(items[i], *ops.element, nests ? here() : std::string()));
        } catch (const PlacedFault&) {
            throw;
        } catch (const std::exception& error) {
            Fault(here(), error.what());
        }
    }
}

void JsonLoader::LoadMap(const Json& json, const Value& target, const std::string& place) const {
    const MapOps& ops = *target.GetType()->GetTraits().map;
    void* map = target.AddressAs(*target.GetType());
    ops.clear(map);
    for (const auto& [name, element] : json.GetMembers()) {
        // JSON keys are text. In a map with integer keys "7" becomes the number 7, while an
        // enumeration's "Red" does not parse and is read as a name.
        const auto number = ops.key->kind == Kind::String ? std::nullopt : text::ParseInt64(name);
        ops.set(map, Read(number ? Json(*number) : Json(name), *ops.key),
                Read(element, *ops.element, Within(place, name)));
    }
}

Value JsonLoader::Read(const Json& json, const Slot& slot, const std::string& place) const {
    if (json.IsNull()) return {};
    switch (slot.kind) {
        case Kind::Bool: return json.AsBool();
        case Kind::Integer: return ReadInteger(json);
        case Kind::Number: return ReadNumber(json);
        case Kind::String: return json.IsNumber() || json.IsBool() ? json.Dump() : json.AsString();
        case Kind::Enum: return ReadEnum(json, slot.type());
        case Kind::Type: return Value(TypeRegistry::Get().Require(json.AsString()));
        case Kind::Record:
        case Kind::Shared: return ReadRecord(json, slot, place);
        case Kind::Object:
            if (!resolve) throw Error(Format("{0} cannot be resolved here", json.Dump()));
            return ObjectRef(resolve(json, slot.type()));
        case Kind::Any:
            if (json.IsObject()) return Read(json["object"], SlotOf<Ref<Object>>());
            if (json.IsBool()) return json.AsBool();
            if (json.IsString()) return json.AsString();
            return json.GetKind() == Json::Kind::Integer ? ReadInteger(json) : ReadNumber(json);
        default: throw Error(Format("a {0} cannot be stored", slot.Name()));
    }
}

Value JsonLoader::ReadRecord(const Json& json, const Slot& slot, const std::string& place) const {
    if (json.IsString()) {
        // Nil means that there is no text form; the JSON then goes to Load, where a record of one
        // member can still take it.
        if (Value parsed = ReadTextForm(json.AsString(), slot.type()); !parsed.IsNil()) return parsed;
    } else if (json.IsNumber()) {
        if (Value parsed = slot.type().FromText(json.Dump()); !parsed.IsNil()) return parsed;
    }
    // A derived type fits behind a shared pointer but not in a record held by value, so the key
    // "type" chooses the type for shared slots alone.
    const Value record = (slot.kind == Kind::Shared ? ActualType(json, slot.type()) : slot.type()).New();
    Load(json, record, place);
    return record;
}

Json ToJson(const Value& value) {
    switch (value.GetKind()) {
        case Value::Kind::Bool: return *value.Peek<bool>();
        case Value::Kind::Integer: return *value.Peek<int64_t>();
        case Value::Kind::Unsigned: return *value.Peek<uint64_t>();
        case Value::Kind::String: return *value.Peek<std::string>();
        case Value::Kind::Number: {
            const double number = *value.Peek<double>();
            // A double that a float holds exactly is passed as a float: 0.1f, widened to
            // 0.10000000149011612, goes back to 0.1f, while the double 0.1 stays a double.
            return static_cast<float>(number) == number ? Json(static_cast<float>(number)) : Json(number);
        }
        default: break;
    }
    const Type* type = value.GetType();
    if (!type) return {};

    const auto nested = [](const Value& inner, const Slot& slot) {
        // References inside become null, so the walk does not enter other engine objects, and two
        // that refer to each other cannot loop. An object passed to ToJson itself is still
        // written.
        return inner.Peek<ObjectRef>() ? Json() : SlotToJson(inner, slot);
    };
    const void* address = value.AddressAs(*type);
    if (const ListOps* list = type->GetTraits().list) {
        Json::Array items;
        for (size_t i = 0; i < list->size(address); ++i) items.push_back(nested(list->get(address, i), *list->element));
        return Json::MakeArray(std::move(items));
    }
    Json::Members members;
    if (const MapOps* map = type->GetTraits().map) {
        for (const auto& [key, element] : map->entries(address)) {
            members.emplace_back(key.ToString(), nested(element, *map->element));
        }
    }
    for (const Member* member : type->StoredMembers()) {
        members.emplace_back(member->name, nested(member->Get(value), member->GetSlot()));
    }
    return Json::MakeObject(std::move(members));
}

void OverwriteFromJson(const Json& json, const Value& record) {
    if (!json.IsObject()) throw Error("The JSON must represent an object");
    if (!record.GetType()) throw Error(Format("A {0} cannot be read from JSON", record.KindName()));
    // Without onFault the first fault is thrown, and members set before it keep their new values.
    // Without resolve, a reference to an engine object throws unless it is null.
    JsonLoader{.ignoreUnknownKeys = true}.Load(json, record);
}

void CopyStored(const Value& from, const Value& to, const Remap& remap) {
    const Type& type = *from.GetType();
    for (const Member* member : type.StoredMembers()) {
        const Slot& slot = member->GetSlot();
        const Value value = member->Get(from);
        // Assignment is used where it gives a full copy. A record without a setter can still be
        // filled through its view; other members without one are skipped.
        if (IsFlat(slot) && member->setter) {
            member->Set(to, value);
        } else if (IsFilledInPlace(slot)) {
            const Value content = member->Get(to);
            CopyContent(value, content, remap);
            if (member->setter && !IsView(content)) member->Set(to, content);
        } else if (member->setter) {
            member->Set(to, Duplicate(value, remap));
        }
    }
    type.FinishLoad(to);
}

}  // namespace noxa
