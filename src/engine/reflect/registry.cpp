/*
 * Keeps types by name, each with the module it was added under; a lookup tries the full name
 * first, then splits it at its dots.
 */
#include "engine/reflect/registry.h"

#include "engine/core/format.h"
#include "engine/core/text.h"

namespace noxa {

TypeRegistry& TypeRegistry::Get() {
    static TypeRegistry registry;
    return registry;
}

void TypeRegistry::Add(const Type& type, std::string_view module) {
    // try_emplace leaves an existing entry alone, so a type added again keeps its first module.
    const auto [entry, added] = m_Entries.try_emplace(type.Name(), Entry{&type, std::string(module)});
    if (entry->second.type != &type) throw Error(Format("Two types are named {0}", type.Name()));
}

const Type* TypeRegistry::Find(std::string_view name) const {
    if (const auto found = m_Entries.find(name); found != m_Entries.end()) return found->second.type;
    // "A.B.C" is tried as type B.C in module A, then as type C in module A.B.
    for (size_t dot = name.find('.'); dot != std::string_view::npos; dot = name.find('.', dot + 1)) {
        const auto found = m_Entries.find(name.substr(dot + 1));
        if (found != m_Entries.end() && found->second.module == name.substr(0, dot)) return found->second.type;
    }
    return nullptr;
}

const Type& TypeRegistry::Require(std::string_view name, const Type* kind) const {
    // The kind narrows the suggestions, not the result: a found type of another kind is still
    // returned.
    if (const Type* type = Find(name)) return *type;
    std::vector<std::string> names;
    for (const auto& [known, entry] : m_Entries) {
        if (!kind || entry.type->Is(*kind)) names.push_back(known);
    }
    const auto nearest = text::Nearest(name, names);
    throw Error(Format("There is no type \"{0}\"{1}", name, nearest ? Format(" (did you mean `{0}`?)", *nearest) : ""));
}

}  // namespace noxa
