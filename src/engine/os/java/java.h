#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "engine/core/error.h"
#include "engine/core/object.h"

namespace noxa {

class JavaObject;
class Value;

using JavaRef = std::shared_ptr<JavaObject>;
using JavaRunnable = std::function<void()>;

/// A missing class or member, a value of the wrong type, or what a Java method threw.
class JavaError : public Error {
public:
    using Error::Error;
};

/// An argument, a result or a field. Its type is exact: an `int` is no `long`, and a flag is no `int`.
class JavaValue {
public:
    enum class Kind { Null, Boolean, Int, Long, Float, Double, String, Object, Runnable };

    JavaValue() = default;
    JavaValue(std::nullptr_t) {}
    JavaValue(bool flag) : m_Data(flag) {}
    JavaValue(int32_t number) : m_Data(number) {}
    JavaValue(int64_t number) : m_Data(number) {}
    JavaValue(float number) : m_Data(number) {}
    JavaValue(double number) : m_Data(number) {}
    JavaValue(std::string text) : m_Data(std::move(text)) {}
    JavaValue(std::string_view text) : m_Data(std::string(text)) {}
    JavaValue(const char* text) : m_Data(std::string(text)) {}
    JavaValue(JavaRef object);
    explicit JavaValue(JavaRunnable task) : m_Data(std::move(task)) {}

    /// A script's value: a whole number is an `int` (a `long` if it must be), any other number a `double`.
    static JavaValue FromScript(const Value& value);

    Kind GetKind() const { return static_cast<Kind>(m_Data.index()); }
    bool IsNull() const { return GetKind() == Kind::Null; }

    /// Each throws `JavaError` for a value of another type. Null is no text, and the empty `JavaRef`.
    bool AsBool() const;
    int32_t AsInt() const;
    int64_t AsLong() const;
    float AsFloat() const;
    double AsDouble() const;
    std::optional<std::string> AsString() const;
    JavaRef AsObject() const;
    JavaRunnable AsRunnable() const;

    /// For chains of calls: the object, or `JavaError` if there is none.
    JavaObject* operator->() const;

    /// "int", "String" and the like.
    std::string_view TypeName() const;
    /// Objects compare by identity, and no two tasks are equal.
    bool operator==(const JavaValue& other) const;

private:
    template <class T>
    const T& Expect(Kind kind) const;

    std::variant<std::monostate, bool, int32_t, int64_t, float, double, std::string, JavaRef, JavaRunnable> m_Data;
};

using JavaArgs = std::vector<JavaValue>;

/// A handle of an object or a class on the phone's Java side, whose members are reached by name. A method is chosen
/// by the exact types of the arguments, and every failure is thrown as `JavaError`. Main thread only.
///
///     const JavaValue folder = Java::Class("android.os.Environment")->CallStatic("getDataDirectory");
///     const int64_t free = Java::New("android.os.StatFs",
///     {folder->Call("getPath")})->Call("getAvailableBytes").AsLong();
class JavaObject : public std::enable_shared_from_this<JavaObject> {
public:
    static void Describe(TypeBuilder<JavaObject>& type);

    virtual ~JavaObject() = default;

    virtual const std::string& ClassName() const = 0;

    virtual JavaValue Call(std::string_view method, const JavaArgs& args = {}) = 0;
    virtual JavaValue CallStatic(std::string_view method, const JavaArgs& args = {}) = 0;

    virtual JavaValue Get(std::string_view field) const = 0;
    virtual void Set(std::string_view field, JavaValue value) = 0;
    virtual JavaValue GetStatic(std::string_view field) const = 0;
};

/// The ways into the Java side; none gives an empty handle. On a desktop `DesktopJava` stands behind them.
class Java {
public:
    static JavaRef Class(std::string_view name);
    static JavaRef New(std::string_view className, const JavaArgs& args = {});
    static JavaRef CurrentActivity();
};

}  // namespace noxa
