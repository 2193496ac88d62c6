#include "engine/os/java/java_class.h"

#include <algorithm>

#include "engine/core/format.h"
#include "engine/core/text.h"
#include "engine/os/java/desktop_java.h"

namespace noxa {

namespace {

using Kind = JavaValue::Kind;

bool Accepts(Kind parameter, Kind argument) {
    return parameter == argument || (argument == Kind::Null && (parameter == Kind::String || parameter == Kind::Object));
}

std::string TypeList(const JavaArgs& args) {
    std::vector<std::string> names;
    for (const JavaValue& argument : args) names.emplace_back(argument.TypeName());
    return text::Join(names, ", ");
}

template <class Fields>
auto& FieldIn(Fields& fields, std::string_view className, std::string_view name) {
    const auto found = fields.find(name);
    if (found == fields.end()) throw JavaError(Format("java.lang.NoSuchFieldError: {0}.{1}", className, name));
    return found->second;
}

}  // namespace

/// An object of a class, or the class itself, which has only the static members.
class JavaClass::Instance final : public JavaObject {
public:
    enum class Role { Class, Object };

    Instance(std::shared_ptr<const JavaClass> type, Role role) : m_Class(std::move(type)), m_Role(role) {
        if (role == Role::Object) m_Fields = m_Class->m_Fields;
    }

    const std::string& ClassName() const override { return m_Class->m_Name; }

    JavaValue Call(std::string_view method, const JavaArgs& args) override {
        static const Methods none;
        return m_Class->Invoke(m_Role == Role::Object ? m_Class->m_Methods : none, *this, method, args);
    }
    JavaValue CallStatic(std::string_view method, const JavaArgs& args) override {
        return m_Class->Invoke(m_Class->m_Statics, *this, method, args);
    }

    JavaValue Get(std::string_view field) const override { return FieldIn(m_Fields, ClassName(), field); }
    void Set(std::string_view field, JavaValue value) override {
        JavaValue& held = FieldIn(m_Fields, ClassName(), field);
        if (!held.IsNull() && !Accepts(held.GetKind(), value.GetKind())) {
            throw JavaError(Format("java.lang.NoSuchFieldError: {0} {1}.{2}", value.TypeName(), ClassName(), field));
        }
        held = std::move(value);
    }
    JavaValue GetStatic(std::string_view field) const override {
        return FieldIn(m_Class->m_StaticFields, ClassName(), field)();
    }

private:
    std::shared_ptr<const JavaClass> m_Class;
    Role m_Role;
    ByName<JavaValue> m_Fields;
};

JavaClass& JavaClass::Field(std::string name, JavaValue value) {
    m_Fields[std::move(name)] = std::move(value);
    return *this;
}

JavaClass& JavaClass::StaticField(std::string name, std::function<JavaValue()> read) {
    m_StaticFields[std::move(name)] = std::move(read);
    return *this;
}

JavaClass& JavaClass::Constant(std::string name, JavaValue value) {
    return StaticField(std::move(name), [value = std::move(value)] { return value; });
}

JavaRef JavaClass::Handle() {
    return std::make_shared<Instance>(shared_from_this(), Instance::Role::Class);
}

JavaRef JavaClass::New(const JavaArgs& args) {
    JavaRef object = Make();
    object->Call(kConstructor, args);
    return object;
}

JavaRef JavaClass::Make(const std::map<std::string, JavaValue>& fields) {
    const auto object = std::make_shared<Instance>(shared_from_this(), Instance::Role::Object);
    for (const auto& [name, value] : fields) object->Set(name, value);
    return object;
}

JavaClass& JavaClass::Add(Methods& methods, std::string_view name, Overload overload) {
    auto& overloads = methods[std::string(name)];
    std::erase_if(overloads, [&](const Overload& old) { return old.parameters == overload.parameters; });
    overloads.push_back(std::move(overload));
    return *this;
}

JavaValue JavaClass::Invoke(const Methods& methods, JavaObject& self, std::string_view name,
                            const JavaArgs& args) const {
    if (const auto found = methods.find(name); found != methods.end()) {
        for (const Overload& overload : found->second) {
            if (!std::ranges::equal(overload.parameters, args, Accepts, {}, &JavaValue::GetKind)) continue;
            DesktopJava::Get().Record({m_Name, std::string(name), args});
            const auto run = overload.run;  // The method may redefine itself.
            return run(self, args);
        }
    }
    throw JavaError(Format("java.lang.NoSuchMethodError: {0}.{1}({2})", m_Name, name, TypeList(args)));
}

}  // namespace noxa
