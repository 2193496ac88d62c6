#include "engine/reflect/field_path.h"

#include "engine/core/text.h"

namespace noxa {

std::optional<FieldPath> FieldPath::Resolve(const Type& type, std::span<const std::string> names) {
    FieldPath path;
    const Type* holder = &type;
    for (const std::string& name : names) {
        const Member* member = holder ? holder->Find(name) : nullptr;
        if (!member || !member->getter) return std::nullopt;
        path.m_Members.push_back(member);
        holder = member->GetSlot().type ? &member->GetSlot().type() : nullptr;
    }
    if (path.m_Members.empty()) return std::nullopt;
    return path;
}

std::optional<FieldPath> FieldPath::Resolve(const Type& type, std::string_view dottedPath) {
    return Resolve(type, text::Split(dottedPath, '.'));
}

bool FieldPath::Reaches(const Value& root) const {
    Value value = root;
    for (size_t i = 0; i + 1 < m_Members.size() && !value.IsNil(); ++i) value = m_Members[i]->Get(value);
    return !value.IsNil();
}

Value FieldPath::Get(const Value& root) const {
    Value value = root;
    for (const Member* member : m_Members) value = member->Get(value);
    return value;
}

void FieldPath::SetFrom(size_t depth, const Value& holder, const Value& value) const {
    const Member& member = *m_Members[depth];
    if (depth + 1 == m_Members.size()) return member.Set(holder, value);
    const Value inner = member.Get(holder);
    SetFrom(depth + 1, inner, value);
    if (member.GetSlot().kind == Slot::Kind::Record && member.setter) member.Set(holder, inner);
}

}  // namespace noxa
