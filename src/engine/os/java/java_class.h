#pragma once

#include <map>
#include <type_traits>
#include <utility>

#include "engine/os/java/java.h"

namespace noxa {

namespace detail {
/// The Java type that a C++ parameter stands for, and how an argument is read as it.
template <class T>
constexpr auto JavaParameter() {
    using enum JavaValue::Kind;
    if constexpr (std::is_same_v<T, bool>) {
        return std::pair(Boolean, &JavaValue::AsBool);
    } else if constexpr (std::is_same_v<T, int32_t>) {
        return std::pair(Int, &JavaValue::AsInt);
    } else if constexpr (std::is_same_v<T, int64_t>) {
        return std::pair(Long, &JavaValue::AsLong);
    } else if constexpr (std::is_same_v<T, float>) {
        return std::pair(Float, &JavaValue::AsFloat);
    } else if constexpr (std::is_same_v<T, double>) {
        return std::pair(Double, &JavaValue::AsDouble);
    } else if constexpr (std::is_same_v<T, std::string>) {
        return std::pair(String, [](const JavaValue& value) { return value.AsString().value_or(""); });
    } else if constexpr (std::is_same_v<T, JavaRunnable>) {
        return std::pair(Runnable, &JavaValue::AsRunnable);
    } else {
        static_assert(std::is_same_v<T, JavaValue>, "This is no parameter type of a Java method");
        return std::pair(Object, std::identity());
    }
}
}  // namespace detail

/// A class of the desktop's Java side.
///
/// Members are lambdas whose parameters give the Java signature: `bool`, `int32_t`, `int64_t`, `float`, `double`,
/// `std::string` (null reads as empty), `JavaRunnable`, and `JavaValue` for an object. Methods and constructors take
/// their object first, as `JavaObject&`. A result is nothing, or what converts to `JavaValue`. A name may have
/// several signatures; giving one again replaces it.
class JavaClass : public std::enable_shared_from_this<JavaClass> {
public:
    explicit JavaClass(std::string name) : m_Name(std::move(name)) {}

    template <class Body>
    JavaClass& Constructor(Body body) {
        return Method(kConstructor, std::move(body));
    }
    template <class Body>
    JavaClass& Method(std::string_view name, Body body) {
        return Add(m_Methods, name, BindMethod(std::function(std::move(body))));
    }
    template <class Body>
    JavaClass& Static(std::string_view name, Body body) {
        return Add(m_Statics, name, BindStatic(std::function(std::move(body))));
    }
    /// A field of every object, with its first value.
    JavaClass& Field(std::string name, JavaValue value = {});
    JavaClass& StaticField(std::string name, std::function<JavaValue()> read);
    JavaClass& Constant(std::string name, JavaValue value);

    /// The handle of the class itself.
    JavaRef Handle();
    /// An object made by a constructor.
    JavaRef New(const JavaArgs& args);
    /// An object as the class's own code makes one: no constructor runs, and these fields are set.
    JavaRef Make(const std::map<std::string, JavaValue>& fields = {});

private:
    class Instance;

    struct Overload {
        std::vector<JavaValue::Kind> parameters;
        std::function<JavaValue(JavaObject& self, const JavaArgs& args)> run;
    };
    template <class T>
    using ByName = std::map<std::string, T, std::less<>>;
    using Methods = ByName<std::vector<Overload>>;

    static constexpr std::string_view kConstructor = "<init>";

    template <class R, class... A>
    static Overload BindMethod(std::function<R(JavaObject&, A...)> body) {
        const auto run = [body](JavaObject& self, const JavaArgs& args) {
            return [&]<size_t... I>(std::index_sequence<I...>)->JavaValue {
                const auto call = [&] {
                    return body(self, std::invoke(detail::JavaParameter<std::decay_t<A>>().second, args[I])...);
                };
                if constexpr (std::is_void_v<R>) {
                    call();
                    return {};
                } else {
                    return call();
                }
            }
            (std::index_sequence_for<A...>());
        };
        return {{detail::JavaParameter<std::decay_t<A>>().first...}, run};
    }
    template <class R, class... A>
    static Overload BindStatic(std::function<R(A...)> body) {
        return BindMethod(
            std::function<R(JavaObject&, A...)>([body](JavaObject&, A... args) { return body(args...); }));
    }

    JavaClass& Add(Methods& methods, std::string_view name, Overload overload);
    JavaValue Invoke(const Methods& methods, JavaObject& self, std::string_view name, const JavaArgs& args) const;

    std::string m_Name;
    Methods m_Methods;
    Methods m_Statics;
    ByName<JavaValue> m_Fields;
    ByName<std::function<JavaValue()>> m_StaticFields;
};

}  // namespace noxa
