#include "engine/reflect/type_builder.h"

#include "engine/core/format.h"

namespace noxa {
namespace {

Overload ToOverload(const detail::Binding& binding) {
    return {binding.invoke, binding.target, binding.parameters, binding.result, {}, binding.invokeNumbers};
}

}  // namespace

void TypeBuilderBase::AddValue(std::string_view name, MemberFlags flags, bool isStatic, const detail::Binding& getter,
                               const detail::Binding& setter) {
    Member& member = m_Type.m_Members.emplace_back(
        Member{std::string(name), &m_Type, flags, isStatic, ToOverload(getter), ToOverload(setter), {}});
    if (!m_Type.m_ByName.emplace(name, &member).second) {
        throw Error(Format("{0}.{1} is described twice", m_Type.Name(), name));
    }
    if (member.Has(Stored) && !isStatic) m_Type.m_Stored.push_back(&member);
}

void TypeBuilderBase::AddOverload(std::string_view name, MemberFlags flags, bool isStatic,
                                  const detail::Binding& overload) {
    if (!m_Type.m_ByName.contains(name)) AddValue(name, flags, isStatic, {}, {});
    Member& member = *m_Type.m_ByName.find(name)->second;
    if (member.getter || member.isStatic != isStatic) {
        throw Error(Format("{0}.{1} is described as two kinds of member", m_Type.Name(), name));
    }
    member.flags = member.flags | flags;
    m_LastOverload = &member.overloads.emplace_back(ToOverload(overload));
}

void TypeBuilderBase::AddConstant(std::string_view name, Value value, const Slot& slot) {
    // The getter has no parameters, so its list of defaults is free to hold the value.
    const auto get = [](const Overload& overload, const Value&, Varargs) {
        const Value& constant = overload.defaults.front();
        const auto* boxed = constant.Peek<Value::Instance>();
        return boxed && boxed->type->IsByValue() ? boxed->type->CopyPlain(boxed->address) : constant;
    };
    AddValue(name, Scripted | ReadOnly, true, {get, 0, {}, slot}, {});
    m_Type.m_Members.back().getter.defaults.push_back(std::move(value));
}

void TypeBuilderBase::SetDefaults(std::vector<Value> defaults) {
    if (!m_LastOverload || defaults.size() > m_LastOverload->parameters.size()) {
        throw Error(Format("{0} gives defaults that no method takes", m_Type.Name()));
    }
    m_LastOverload->defaults = std::move(defaults);
}

void TypeBuilderBase::SetName(std::string_view name) {
    m_Type.m_Name = name;
}

void TypeBuilderBase::SetFromText(const detail::Binding& parse) {
    m_Type.m_FromText = ToOverload(parse);
}

void TypeBuilderBase::SetAfterLoad(const detail::Binding& hook) {
    m_Type.m_AfterLoad = ToOverload(hook);
}

}  // namespace noxa
