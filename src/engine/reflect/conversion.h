#pragma once

#include <array>
#include <limits>
#include <memory>
#include <optional>
#include <tuple>
#include <type_traits>
#include <vector>

#include "engine/core/bytes.h"
#include "engine/core/error.h"
#include "engine/reflect/type.h"

namespace noxa {

/// How a C++ type crosses as a `Value`. A specialisation has `slot` (what it is), `To` and `From`; `From` throws
/// `Error` for a value whose `slot.fit` is `None`.
///
/// | C++ | crosses as |
/// |---|---|
/// | flags, numbers, enumerations, `std::string`, `std::string_view` | themselves; nil is the empty text |
/// | `std::optional<T>` | `T` or nil |
/// | `Ref<T>`, `T*`, `T&` of an engine object | the object; `T&` refuses nil, and only `Ref` takes a destroyed one |
/// | `std::shared_ptr<T>`, or a `T` with `shared_from_this` | the same shared object, in its most derived type |
/// | any other class, list or map | a copy, but a live view when it is a field or is returned as `T&` |
/// | `ByteSpan` | a byte string; `Bytes` is a list, and both take either |
/// | `const Type&`, `const Type*` | a class |
/// | `Function`, `Callback<...>` | a script's function (function.h) |
/// | `Value` | anything, untouched |
template <class T>
struct ValueTraits;

template <class T>
Value ToValue(T&& value) {
    using Plain = std::remove_cvref_t<T>;
    if constexpr (std::is_array_v<Plain> || std::is_same_v<Plain, const char*>) {
        return Value(static_cast<const char*>(value));
    } else if constexpr (std::is_null_pointer_v<Plain>) {
        return {};
    } else {
        return ValueTraits<Plain>::To(std::forward<T>(value));
    }
}

/// The value as a `T`; for a class, a reference to the value's content. Throws `Error` if it is no such thing.
template <class T>
decltype(auto) FromValue(const Value& value) {
    return ValueTraits<std::remove_cvref_t<T>>::From(value);
}

template <class T>
constexpr const Slot& SlotOf() {
    return ValueTraits<std::remove_cvref_t<T>>::slot;
}

/// The value as a `T`, or none.
template <class T>
std::optional<T> TryFromValue(const Value& value) {
    if (SlotOf<T>().fit(value) == Fit::None) return std::nullopt;
    return FromValue<T>(value);
}

namespace detail {
/// A number as an integer: the fraction cut off, a number beyond the signed range taken as unsigned, NaN as 0.
inline int64_t IntegerOf(double number) {
    if (number > -0x1p63 && number < 0x1p63) return static_cast<int64_t>(number);
    if (number > 0 && number < 0x1p64) return static_cast<int64_t>(static_cast<uint64_t>(number));
    return number != number ? 0 : number > 0 ? INT64_MAX : INT64_MIN;
}

[[noreturn]] void ThrowMismatch(const Slot& expected, const Value& value);
Fit FitBool(const Value& value);
Fit FitInteger(const Value& value);
Fit FitNumber(const Value& value);
Fit FitString(const Value& value);
Fit FitBytes(const Value& value);
Fit FitClass(const Value& value, const Type& type);
Fit FitHandle(const Value& value, const Type& type);
Fit FitContainer(const Value& value, const Type& type);
int64_t ReadInteger(const Value& value);
double ReadNumber(const Value& value);
std::string ReadString(const Value& value);
ByteSpan ReadBytes(const Value& value);
void* ReadClass(const Value& value, const Type& type);
ObjectRef ReadHandle(const Value& value, const Type& type);
std::shared_ptr<void> ReadShared(const Value& value, const Type& type);
/// Fills a list or a map from one of another type, from a script's table or (bytes) from a text.
void FillContainer(void* container, const Type& type, const Value& value);

template <class T>
concept EngineObject = std::is_base_of_v<Object, T>;
template <class T>
concept SelfSharing = requires(T& object) {
    object.weak_from_this();
};
template <class T>
concept MapLike = requires {
    typename T::mapped_type;
};
template <class T>
inline constexpr bool kIsList = false;
template <class T>
inline constexpr bool kIsList<std::vector<T>> = true;
template <class T, size_t N>
inline constexpr bool kIsList<std::array<T, N>> = true;

/// An instance in its most derived described type.
template <class T>
Value::Instance InstanceAt(T* object) {
    if constexpr (std::is_polymorphic_v<T>) {
        if (const Type* actual = Type::FindById(typeid(*object)); actual && actual->Is(TypeOf<T>())) {
            return {actual, dynamic_cast<void*>(object), {}, {}};
        }
    }
    return {&TypeOf<T>(), object, {}, {}};
}

template <class T>
Value Share(std::shared_ptr<T> object) {
    if (!object) return {};
    auto plain = std::const_pointer_cast<std::remove_const_t<T>>(std::move(object));
    Value::Instance instance = InstanceAt(plain.get());
    instance.keeper = std::move(plain);
    return Value(std::move(instance));
}

template <class T>
requires kIsList<T>
struct ContainerTraits<T> {
    using Element = typename T::value_type;
    static T& Of(const void* list) { return *static_cast<T*>(const_cast<void*>(list)); }

    static void Fill(Type::Traits& traits) {
        static ListOps ops{
            .element = &SlotOf<Element>(),
            .size = [](const void* list) { return Of(list).size(); },
            .get = [](const void* list, size_t i) { return ValueTraits<Element>::To(std::as_const(Of(list))[i]); },
            .set = [](void* list, size_t i, const Value& value) { Of(list)[i] = FromValue<Element>(value); },
            .resize = nullptr,
            .insert = nullptr,
            .erase = nullptr,
        };
        if constexpr (requires(T list) { list.clear(); }) {
            ops.resize = [](void* list, size_t size) { Of(list).resize(size); };
            ops.insert = [](void* list, size_t i, const Value& value) {
                Of(list).insert(Of(list).begin() + i, FromValue<Element>(value));
            };
            ops.erase = [](void* list, size_t i) { Of(list).erase(Of(list).begin() + i); };
        }
        traits.kind = Type::Kind::List;
        traits.list = &ops;
    }
};

template <MapLike T>
struct ContainerTraits<T> {
    using Key = typename T::key_type;
    using Element = typename T::mapped_type;
    static T& Of(const void* map) { return *static_cast<T*>(const_cast<void*>(map)); }

    static void Fill(Type::Traits& traits) {
        static const MapOps ops{
            .key = &SlotOf<Key>(),
            .element = &SlotOf<Element>(),
            .size = [](const void* map) { return Of(map).size(); },
            .entries =
                [](const void* map) {
                    std::vector<std::pair<Value, Value>> entries;
                    for (const auto& [key, value] : Of(map)) entries.emplace_back(ToValue(key), ToValue(value));
                    return entries;
                },
            .contains = [](const void* map, const Value& key) { return Of(map).contains(FromValue<Key>(key)); },
            .get =
                [](const void* map, const Value& key) {
                    const auto found = Of(map).find(FromValue<Key>(key));
                    return found == Of(map).end() ? Value() : ToValue(std::as_const(found->second));
                },
            .set = [](void* map, const Value& key,
                      const Value& value) { Of(map).insert_or_assign(FromValue<Key>(key), FromValue<Element>(value)); },
            .erase = [](void* map, const Value& key) { return Of(map).erase(FromValue<Key>(key)) > 0; },
            .clear = [](void* map) { Of(map).clear(); },
        };
        traits.kind = Type::Kind::Map;
        traits.map = &ops;
    }
};
}  // namespace detail

/// Classes: engine objects, records, lists and maps.
template <class T>
struct ValueTraits {
    static_assert(std::is_class_v<T>, "This type cannot cross as a Value");
    static constexpr bool kContainer = detail::kIsList<T> || detail::MapLike<T>;

    static constexpr Slot slot{
        detail::EngineObject<T> ? Slot::Kind::Object : Slot::Kind::Record, &TypeOf<T>,
        [](const Value& value) { return (kContainer ? detail::FitContainer : detail::FitClass)(value, TypeOf<T>()); }};

    template <class Given>
    static Value To(Given&& object) {
        if constexpr (detail::EngineObject<T>) {
            return ObjectRef(&object);
        } else if constexpr (detail::PlainValue<T>) {
            return TypeOf<T>().CopyPlain(&object);
        } else {
            if constexpr (detail::SelfSharing<T>) {
                if (const auto self = object.weak_from_this().lock()) {
                    return detail::Share(std::shared_ptr<const T>(self, &object));
                }
            }
            if constexpr (std::is_constructible_v<T, Given>) {
                return detail::Share(std::shared_ptr<T>(new T(std::forward<Given>(object))));
            } else {
                static_assert(detail::SelfSharing<T>, "A class that cannot be copied crosses as a std::shared_ptr");
                detail::ThrowMismatch(slot, Value());
            }
        }
    }

    static decltype(auto) From(const Value& value) {
        if constexpr (kContainer) {
            if (const void* same = value.AddressAs(TypeOf<T>())) return T(*static_cast<const T*>(same));
            T container{};
            detail::FillContainer(&container, TypeOf<T>(), value);
            return T(std::move(container));
        } else {
            return *static_cast<T*>(detail::ReadClass(value, TypeOf<T>()));
        }
    }
};

template <>
struct ValueTraits<void> {
    static constexpr Slot slot{};
};

template <>
struct ValueTraits<bool> {
    static constexpr Slot slot{Slot::Kind::Bool, nullptr, &detail::FitBool};
    static Value To(bool flag) { return flag; }
    static bool From(const Value& value) {
        if (detail::FitBool(value) == Fit::None) detail::ThrowMismatch(slot, value);
        return value.IsTruthy();
    }
};

/// A fraction is cut off, and a number too large for the type wraps.
template <std::integral T>
struct ValueTraits<T> {
    static constexpr Slot slot{Slot::Kind::Integer, nullptr, &detail::FitInteger};
    static Value To(T number) {
        return static_cast<std::conditional_t<std::is_unsigned_v<T> && sizeof(T) == 8, uint64_t, int64_t>>(number);
    }
    static T From(const Value& value) { return static_cast<T>(detail::ReadInteger(value)); }
};

template <std::floating_point T>
struct ValueTraits<T> {
    static constexpr Slot slot{Slot::Kind::Number, nullptr, &detail::FitNumber};
    static Value To(T number) { return double{number}; }
    static T From(const Value& value) {
        const double* number = value.Peek<double>();
        return static_cast<T>(number ? *number : detail::ReadNumber(value));
    }
};

template <class T>
requires std::is_enum_v<T>
struct ValueTraits<T> {
    static constexpr Slot slot{Slot::Kind::Enum, &TypeOf<T>, &detail::FitInteger};
    static Value To(T number) { return static_cast<int64_t>(number); }
    static T From(const Value& value) { return static_cast<T>(detail::ReadInteger(value)); }
};

template <class T>
requires std::same_as<T, std::string> || std::same_as<T, std::string_view>
struct ValueTraits<T> {
    static constexpr Slot slot{Slot::Kind::String, nullptr, &detail::FitString};
    static Value To(T text) { return Value(std::move(text)); }
    static std::string From(const Value& value) { return detail::ReadString(value); }
};

template <>
struct ValueTraits<ByteSpan> {
    static constexpr Slot slot{Slot::Kind::String, nullptr, &detail::FitBytes};
    static Value To(ByteSpan bytes) { return AsText(bytes); }
    static ByteSpan From(const Value& value) { return detail::ReadBytes(value); }
};

template <class T>
struct ValueTraits<std::optional<T>> {
    static constexpr Slot slot{SlotOf<T>().kind, SlotOf<T>().type,
                               [](const Value& value) { return value.IsNil() ? Fit::Exact : SlotOf<T>().fit(value); },
                               true};
    static Value To(const std::optional<T>& value) { return value ? ToValue(*value) : Value(); }
    static std::optional<T> From(const Value& value) {
        return value.IsNil() ? std::nullopt : std::optional<T>(FromValue<T>(value));
    }
};

/// A destroyed target crosses as nil.
template <class T>
struct ValueTraits<Ref<T>> {
    static constexpr Slot slot{Slot::Kind::Object, &TypeOf<T>,
                               [](const Value& value) { return detail::FitHandle(value, TypeOf<T>()); }};
    static Value To(const Ref<T>& ref) { return ref ? Value(ObjectRef(ref)) : Value(); }
    static Ref<T> From(const Value& value) { return Ref<T>::Unchecked(detail::ReadHandle(value, TypeOf<T>())); }
};

template <class T>
struct ValueTraits<T*> {
    using Plain = std::remove_const_t<T>;
    static constexpr Slot slot{
        detail::EngineObject<Plain> ? Slot::Kind::Object : Slot::Kind::Shared, &TypeOf<Plain>,
        [](const Value& value) { return value.IsNil() ? Fit::Converted : detail::FitClass(value, TypeOf<Plain>()); }};
    static Value To(T* object) { return object ? ToValue(*object) : Value(); }
    static T* From(const Value& value) {
        return value.IsNil() ? nullptr : static_cast<T*>(detail::ReadClass(value, TypeOf<Plain>()));
    }
};

template <class T>
struct ValueTraits<std::shared_ptr<T>> {
    using Plain = std::remove_const_t<T>;
    static constexpr Slot slot{Slot::Kind::Shared, &TypeOf<Plain>, [](const Value& value) {
                                   return value.IsNil() ? Fit::Converted : SlotOf<Plain>().fit(value);
                               }};
    static Value To(std::shared_ptr<T> object) { return detail::Share(std::move(object)); }
    static std::shared_ptr<T> From(const Value& value) {
        return std::static_pointer_cast<T>(detail::ReadShared(value, TypeOf<Plain>()));
    }
};

template <>
struct ValueTraits<Type> {
    static constexpr Slot slot{Slot::Kind::Type, nullptr,
                               [](const Value& value) { return value.Peek<const Type*>() ? Fit::Exact : Fit::None; }};
    static Value To(const Type& type) { return Value(type); }
    static const Type& From(const Value& value) {
        if (!value.Peek<const Type*>()) detail::ThrowMismatch(slot, value);
        return **value.Peek<const Type*>();
    }
};

template <>
struct ValueTraits<const Type*> {
    static constexpr Slot slot{Slot::Kind::Type, nullptr, [](const Value& value) {
                                   return value.IsNil() ? Fit::Converted : SlotOf<Type>().fit(value);
                               }};
    static Value To(const Type* type) { return type ? Value(*type) : Value(); }
    static const Type* From(const Value& value) { return value.IsNil() ? nullptr : &FromValue<Type>(value); }
};

template <>
struct ValueTraits<Value> {
    static constexpr Slot slot{Slot::Kind::Any, nullptr, [](const Value&) { return Fit::Loose; }, true};
    static Value To(Value value) { return value; }
    static const Value& From(const Value& value) { return value; }
};

template <>
struct ValueTraits<Varargs> {
    static constexpr Slot slot{Slot::Kind::Varargs, nullptr, [](const Value&) { return Fit::Loose; }, true};
};

template <class... T>
struct ValueTraits<std::tuple<T...>> {
    static constexpr Slot slot{Slot::Kind::Varargs};
    static Value To(const std::tuple<T...>& results) {
        return ToValue(std::apply([](const T&... each) { return Results{{ToValue(each)...}}; }, results));
    }
};

}  // namespace noxa
