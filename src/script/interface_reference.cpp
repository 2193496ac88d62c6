/*
 * Writes the Markdown reference of what scripts can use, from the type descriptions alone.
 * `LuaInterfaceReference` regroups the registry by module and type name, and `TypeSection` turns
 * each type into lines for its values and its methods. Both sorts of line name their types through
 * `SlotText`, and `MethodForm` also serves callers that want a single signature.
 */
#include "script/interface_reference.h"

#include <map>

#include "engine/core/format.h"
#include "engine/core/text.h"

namespace noxa {
namespace {

std::string Literal(const Value& value) {
    if (value.IsNil()) return "nil";
    if (const bool* flag = value.Peek<bool>()) return *flag ? "true" : "false";
    // Narrowed to float so that a default such as 0.1f, which is 0.10000000149011612 as a double,
    // can be written briefly.
    if (const double* number = value.Peek<double>()) return ToText(static_cast<float>(*number));
    return value.Peek<std::string>() ? '"' + value.ToString() + '"' : value.ToString();
}

std::string SlotText(const Slot& slot) {
    if (slot.kind == Slot::Kind::Varargs || (slot.type && &slot.type() == &TypeOf<Results>())) return "...";
    if (slot.type) {
        const Type::Traits& traits = slot.type().GetTraits();
        // Elements go through the same function, so nested containers are spelled out in full, as
        // in `List<List<...>>`.
        if (traits.list) return Format("List<{0}>", SlotText(*traits.list->element));
        if (traits.map) return Format("Map<{0}, {1}>", SlotText(*traits.map->key), SlotText(*traits.map->element));
    }
    return slot.Name();
}

std::string MethodLine(const Member& method, const Overload& overload) {
    return Format("- `{0}`\n", MethodForm(method, overload));
}

// Only an enumerator's value is shown: reading any other member could start a service.
std::string ValueLine(const Type& type, const Member& member) {
    if (type.GetKind() == Type::Kind::Enum) return Format("- `{0} = {1}`\n", member.name, member.Get({}).ToString());
    // A setter alone is not enough: a member flagged `ReadOnly` is shown as read-only even if it
    // has one.
    const bool writable = member.setter && !member.Has(ReadOnly);
    return Format("- `{0}.{1}: {2}`{3}\n", member.isStatic ? type.Name() : "self", member.name,
                  SlotText(member.GetSlot()), writable ? "" : " (read-only)");
}

std::string TypeSection(const Type& type) {
    std::string values, methods;
    for (const Member& member : type.Members()) {
        if (!member.Has(Scripted)) continue;
        if (!member.IsMethod()) values += ValueLine(type, member);
        // Each overload gets a line of its own, so a method with three ways of calling it appears
        // three times.
        for (const Overload& overload : member.overloads) methods += MethodLine(member, overload);
    }
    std::string section = Format("\n### {0}\n", type.Name());
    // Inherited members are not repeated; the name of the base tells the reader where to look.
    if (type.Base()) section += Format("\nDerives from `{0}`.\n", type.Base()->Name());
    if (!values.empty() || !methods.empty()) section += "\n" + values + methods;
    return section;
}

}  // namespace

std::string MethodForm(const Member& method, const Overload& overload) {
    std::vector<std::string> parameters;
    for (const Slot* slot : overload.parameters) parameters.push_back(SlotText(*slot));
    // Defaults belong to the last parameters: with three parameters and one default this is 2, so
    // only the third gets " = ...". There must not be more defaults than parameters, or the
    // unsigned subtraction wraps.
    const size_t firstDefault = parameters.size() - overload.defaults.size();
    for (size_t i = 0; i < overload.defaults.size(); ++i) {
        parameters[firstDefault + i] += " = " + Literal(overload.defaults[i]);
    }
    const std::string result = overload.result->kind == Slot::Kind::Void ? "" : ": " + SlotText(*overload.result);
    return Format("{0}{1}({2}){3}", method.isStatic ? method.owner->Name() + "." : "self:", method.name,
                  text::Join(parameters, ", "), result);
}

std::string LuaInterfaceReference(const TypeRegistry& registry) {
    std::map<std::string, std::map<std::string, const Type*>> modules;
    // The maps do the sorting. Keyed by the type's own name, a type registered under several names
    // in one module still gets one section, and of two types with the same name there the later
    // entry stays.
    for (const auto& [name, entry] : registry.Entries()) modules[entry.module][entry.type->Name()] = entry.type;

    std::string document =
        "# Lua interface reference\n\n"
        "Generated from the type descriptions. Each class lists its own members; [lua.md](lua.md) has the rules.\n";
    for (const auto& [module, types] : modules) {
        // The empty module name sorts before all others, so types without a module open the
        // document.
        document += Format("\n## {0}\n", module.empty() ? "Without a module" : module);
        for (const auto& [name, type] : types) document += TypeSection(*type);
    }
    return document;
}

}  // namespace noxa
