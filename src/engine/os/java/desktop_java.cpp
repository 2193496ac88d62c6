#include "engine/os/java/desktop_java.h"

#include <algorithm>

#include "engine/core/format.h"
#include "engine/core/json.h"
#include "engine/core/text.h"
#include "engine/os/java/platform_classes.h"
#include "engine/os/stand_in_record.h"

namespace noxa {

namespace {

constexpr size_t kRememberedCalls = 1024;

}  // namespace

JavaRef Java::Class(std::string_view name) {
    return DesktopJava::Get().Require(name).Handle();
}

JavaRef Java::New(std::string_view className, const JavaArgs& args) {
    return DesktopJava::Get().Require(className).New(args);
}

JavaRef Java::CurrentActivity() {
    return DesktopJava::Get().Activity();
}

DesktopJava::DesktopJava() {
    DefineStorageClasses(*this);
    DefineIntentClasses(*this);
    DefineActivityClasses(*this);
    m_Activity = Require(kActivityClass).Make();
}

JavaClass& DesktopJava::Define(std::string_view name) {
    auto& type = m_Classes[std::string(name)];
    if (!type) type = std::make_shared<JavaClass>(std::string(name));
    return *type;
}

void DesktopJava::Remove(std::string_view name) {
    m_Classes.erase(std::string(name));
}

JavaClass& DesktopJava::Require(std::string_view name) const {
    const auto found = m_Classes.find(name);
    if (found == m_Classes.end()) throw JavaError(Format("java.lang.ClassNotFoundException: {0}", name));
    return *found->second;
}

std::vector<DesktopJava::Call> DesktopJava::CallsOf(std::string_view method) const {
    std::vector<Call> calls;
    std::ranges::copy_if(m_Calls, std::back_inserter(calls), [&](const Call& call) { return call.method == method; });
    return calls;
}

void DesktopJava::Record(Call call) {
    Call written = call;
    for (const auto& mask : m_Masks) mask(written);
    RecordStandInLine(Describe(written));
    if (m_Calls.size() == kRememberedCalls) m_Calls.pop_front();
    m_Calls.push_back(std::move(call));
}

void DesktopJava::AddMask(std::function<void(Call&)> mask) {
    m_Masks.push_back(std::move(mask));
}

std::string DesktopJava::Describe(const Call& call) {
    std::vector<std::string> arguments;
    for (const JavaValue& argument : call.args) {
        using enum JavaValue::Kind;
        switch (argument.GetKind()) {
            case Null: arguments.emplace_back("null"); break;
            case Boolean: arguments.emplace_back(argument.AsBool() ? "true" : "false"); break;
            case Int: arguments.push_back(std::to_string(argument.AsInt())); break;
            case Long: arguments.push_back(std::to_string(argument.AsLong())); break;
            case Float: arguments.push_back(Format("{0}", argument.AsFloat())); break;
            case Double: arguments.push_back(Format("{0}", argument.AsDouble())); break;
            case String: arguments.push_back(Json(*argument.AsString()).Dump()); break;
            case Object: arguments.push_back(argument.AsObject() ? argument.AsObject()->ClassName() : "null"); break;
            case Runnable: arguments.emplace_back("Runnable"); break;
        }
    }
    return Format("{0}.{1}({2})", call.className, call.method, text::Join(arguments, ", "));
}

}  // namespace noxa
