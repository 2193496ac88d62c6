#pragma once

#include <optional>
#include <span>
#include <string>
#include <vector>

#include "engine/reflect/type_builder.h"

namespace noxa {

/// A nested field or property, such as "settings.tint.a", looked up once and then read or written on any number of
/// objects of the type. Values on the way that are copies are written back.
class FieldPath {
public:
    /// None if a name on the way is not a field or a property.
    static std::optional<FieldPath> Resolve(const Type& type, std::span<const std::string> names);
    static std::optional<FieldPath> Resolve(const Type& type, std::string_view dottedPath);

    /// What the last member holds.
    const Slot& GetSlot() const { return m_Members.back()->GetSlot(); }

    /// Whether nothing on the way to the last member is none.
    bool Reaches(const Value& root) const;
    /// Both throw `Error` if something on the way is none.
    Value Get(const Value& root) const;
    void Set(const Value& root, const Value& value) const { SetFrom(0, root, value); }

private:
    void SetFrom(size_t depth, const Value& holder, const Value& value) const;

    std::vector<const Member*> m_Members;
};

}  // namespace noxa
