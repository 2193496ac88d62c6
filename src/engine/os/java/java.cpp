#include "engine/os/java/java.h"

#include <cmath>
#include <utility>

#include "engine/core/format.h"
#include "engine/reflect/type_builder.h"

namespace noxa {

namespace {

/// In the order of `JavaValue::Kind`.
constexpr std::string_view kTypeNames[] = {"null", "boolean", "int", "long", "float", "double", "String", "Object", "Runnable"};

JavaValue Narrowest(int64_t number) {
    return std::in_range<int32_t>(number) ? JavaValue(static_cast<int32_t>(number)) : JavaValue(number);
}

}  // namespace

JavaValue::JavaValue(JavaRef object) {
    if (object) m_Data = std::move(object);
}

JavaValue JavaValue::FromScript(const Value& value) {
    if (value.IsNil()) return {};
    if (const auto* flag = value.Peek<bool>()) return *flag;
    if (const auto* text = value.Peek<std::string>()) return *text;
    if (const auto* number = value.Peek<double>()) {
        if (*number != std::trunc(*number) || std::abs(*number) > 0x1p53) return *number;
    }
    if (value.IsNumeric()) return Narrowest(FromValue<int64_t>(value));
    if (const auto object = TryFromValue<JavaRef>(value)) return *object;
    throw JavaError(Format("A {0} cannot be passed to Java", value.KindName()));
}

template <class T>
const T& JavaValue::Expect(Kind kind) const {
    if (GetKind() == kind) return std::get<T>(m_Data);
    throw JavaError(Format("Expected a Java {0}, got {1}", kTypeNames[static_cast<size_t>(kind)], TypeName()));
}

bool JavaValue::AsBool() const {
    return Expect<bool>(Kind::Boolean);
}

int32_t JavaValue::AsInt() const {
    return Expect<int32_t>(Kind::Int);
}

int64_t JavaValue::AsLong() const {
    return Expect<int64_t>(Kind::Long);
}

float JavaValue::AsFloat() const {
    return Expect<float>(Kind::Float);
}

double JavaValue::AsDouble() const {
    return Expect<double>(Kind::Double);
}

std::optional<std::string> JavaValue::AsString() const {
    return IsNull() ? std::nullopt : std::optional(Expect<std::string>(Kind::String));
}

JavaRef JavaValue::AsObject() const {
    return IsNull() ? nullptr : Expect<JavaRef>(Kind::Object);
}

JavaRunnable JavaValue::AsRunnable() const {
    return Expect<JavaRunnable>(Kind::Runnable);
}

JavaObject* JavaValue::operator->() const {
    return Expect<JavaRef>(Kind::Object).get();
}

std::string_view JavaValue::TypeName() const {
    return kTypeNames[m_Data.index()];
}

bool JavaValue::operator==(const JavaValue& other) const {
    const auto equalsOther = [&]<class T>(const T& own) {
        if constexpr (std::is_same_v<T, JavaRunnable>) {
            return false;
        } else {
            return own == std::get<T>(other.m_Data);
        }
    };
    return GetKind() == other.GetKind() && std::visit(equalsOther, m_Data);
}

void JavaObject::Describe(TypeBuilder<JavaObject>& type) {
    type.Property("className", &JavaObject::ClassName, Scripted);
}

}  // namespace noxa
