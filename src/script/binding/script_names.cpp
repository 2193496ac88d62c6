#include "script/binding/script_names.h"

#include "engine/reflect/registry.h"
#include "script/binding/container_members.h"

namespace noxa {

std::string QualifiedName(const Type& type) {
    for (const auto& [name, entry] : TypeRegistry::Get().Entries()) {
        if (entry.type == &type && !entry.module.empty()) return entry.module + "." + type.Name();
    }
    return type.Name();
}

const Member* FindScripted(const Type& type, std::string_view name) {
    // A class may store a field under the name of a property that it inherits.
    for (const Type* owner = &type; owner; owner = owner->Base()) {
        const Member* member = owner->Find(name);
        if (!member) break;
        if (member->Has(Scripted)) return member;
    }
    return FindContainerMember(type, name);
}

}  // namespace noxa
