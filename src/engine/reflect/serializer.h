#pragma once

#include <functional>
#include <string>

#include "engine/core/json.h"
#include "engine/reflect/type_builder.h"

namespace noxa {

/// Fills stored members from JSON, over what they already hold.
///
/// A record is an object of member names (in the order of the description, whatever the order in the text), an array
/// of its members in that order, or a text if it has a text form; a record of one member may be given as that
/// member. A shared record may name a derived "type". An enumeration is a name or a number, bytes may be Base64,
/// and a number may be "Infinity" or "-Infinity".
class JsonLoader {
public:
    /// Gives the engine object of a wanted type that a piece of JSON refers to, or throws.
    using Resolver = std::function<Object*(const Json& reference, const Type& wanted)>;

    /// Takes each fault with the path of its field; the load then goes on. Without it the first fault is thrown.
    std::function<void(const std::string& fault)> onFault;
    Resolver resolve;
    bool ignoreUnknownKeys = false;

    /// `target` is an object, or a live view of a record. `place` starts the paths in faults. The key "type" is not
    /// a fault.
    void Load(const Json& json, const Value& target, const std::string& place = {}) const;
    /// A new value for a slot.
    Value Read(const Json& json, const Slot& slot, const std::string& place = {}) const;

private:
    void LoadRecord(const Json& json, const Value& target, const std::string& place) const;
    void LoadList(const Json& json, const Value& target, const std::string& place) const;
    void LoadMap(const Json& json, const Value& target, const std::string& place) const;
    void LoadMember(const Json& json, const Value& target, const Member& member, const std::string& place) const;
    Value ReadRecord(const Json& json, const Slot& slot, const std::string& place) const;
    void Fault(const std::string& place, const std::string& message) const;
};

/// The stored members of a value's actual type, those of the base first. An absent text is "", any other absent
/// value and a reference to an engine object are null.
Json ToJson(const Value& value);

/// A live view of a record of the caller's, for the length of a call.
template <class T>
Value ViewOf(T& record) {
    return detail::Lend(Value(), record);
}

/// Overwrites the members of a record that the JSON object names, and ignores keys that it does not have. Throws
/// `Error` for anything but an object, and for a value of the wrong kind.
void OverwriteFromJson(const Json& json, const Value& record);

template <class T>
T FromJson(const Json& json) {
    T record{};
    OverwriteFromJson(json, ViewOf(record));
    return record;
}

/// Copies the stored members of one object or record to another of its type. Records, lists and maps are copied in
/// depth, shared records too; each reference to an engine object goes through `remap`, if that is given.
void CopyStored(const Value& from, const Value& to, const std::function<Object*(Object&)>& remap = {});

}  // namespace noxa
