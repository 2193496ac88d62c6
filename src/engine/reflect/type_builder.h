#pragma once

#include <cstring>
#include <functional>
#include <utility>

#include "engine/reflect/conversion.h"

namespace noxa {

namespace detail {
template <class... T>
struct TypeList {};

/// A callable's result and parameters; a member function's object counts as its first parameter.
template <class F>
struct Signature : Signature<decltype(+std::declval<F>())> {};
template <class R, class... A, bool Noexcept>
struct Signature<R (*)(A...) noexcept(Noexcept)> {
    using Result = R;
    using Parameters = TypeList<A...>;
};
template <class R, class C, class... A, bool Noexcept>
struct Signature<R (C::*)(A...) noexcept(Noexcept)> : Signature<R (*)(C&, A...)> {};
template <class R, class C, class... A, bool Noexcept>
struct Signature<R (C::*)(A...) const noexcept(Noexcept)> : Signature<R (*)(const C&, A...)> {};

template <class... A>
inline constexpr std::array<const Slot*, sizeof...(A)> kSlots{&SlotOf<A>()...};

template <class F>
F TargetOf(const Overload& overload) {
    F target;
    std::memcpy(static_cast<void*>(&target), overload.target.data(), sizeof target);
    return target;
}

template <class A>
decltype(auto) Argument(Varargs args, size_t index) {
    using Plain = std::remove_cvref_t<A>;
    if constexpr (std::is_same_v<Plain, Varargs>) {
        return args.subspan(index);
    } else if constexpr (std::is_same_v<A, Plain&> && std::is_class_v<Plain>) {
        return *static_cast<Plain*>(ReadClass(args[index], TypeOf<Plain>()));
    } else {
        return FromValue<Plain>(args[index]);
    }
}

/// A field or a result that is a mutable reference: a class crosses as a view that lives as long as `self`.
template <class T>
Value Lend(const Value& self, T& place) {
    if constexpr (SlotOf<T>().kind == Slot::Kind::Record && !SlotOf<T>().optional && !std::is_const_v<T>) {
        if constexpr (SelfSharing<T>) {
            if (const auto shared = place.weak_from_this().lock()) return Share(std::shared_ptr<T>(shared, &place));
        }
        const Value::Instance instance = InstanceAt(&place);
        return self.View(*instance.type, instance.address);
    } else {
        return ToValue(place);
    }
}

/// A parameter that `Overload::invokeNumbers` can take, by value or by constant reference.
template <class A>
inline constexpr bool kNumberParameter =
    (std::is_arithmetic_v<std::remove_cvref_t<A>> || std::is_enum_v<std::remove_cvref_t<A>>) &&
    !std::is_same_v<std::remove_cvref_t<A>, bool> &&
    (!std::is_reference_v<A> || std::is_const_v<std::remove_reference_t<A>>);
/// A result that a double holds without loss.
template <class R>
constexpr bool IsNumberResult() {
    if constexpr (std::is_integral_v<R>) {
        return !std::is_same_v<R, bool> && sizeof(R) <= sizeof(int32_t);
    } else {
        return std::is_void_v<R> || std::is_floating_point_v<R>;
    }
}
template <class R>
inline constexpr bool kNumberResult = IsNumberResult<R>();

/// The argument as `FromValue<A>` makes it of the number that a script passed.
template <class A>
std::remove_cvref_t<A> FromNumber(double number) {
    using Plain = std::remove_cvref_t<A>;
    if constexpr (std::is_floating_point_v<Plain>) {
        return static_cast<Plain>(number);
    } else {
        return static_cast<Plain>(IntegerOf(number));
    }
}

/// `Self` is void for a static.
template <class Self, class F, class R, class... A>
struct Caller {
    template <size_t... I>
    static R Call(F target, [[maybe_unused]] const Value& self, [[maybe_unused]] Varargs args,
                  std::index_sequence<I...>) {
        if constexpr (std::is_void_v<Self>) {
            return target(Argument<A>(args, I)...);
        } else {
            Self& object = *static_cast<Self*>(ReadClass(self, TypeOf<Self>()));
            if constexpr (std::is_member_function_pointer_v<F>) {
                return (object.*target)(Argument<A>(args, I)...);
            } else {
                return target(object, Argument<A>(args, I)...);
            }
        }
    }

    static constexpr bool kTakesNumbers = (kNumberParameter<A> && ...) && kNumberResult<R>;

    static double InvokeNumbers(const Overload& overload, [[maybe_unused]] void* self,
                                [[maybe_unused]] const double* args) {
        const F target = TargetOf<F>(overload);
        const auto call = [&]<size_t... I>(std::index_sequence<I...>) -> R {
            if constexpr (std::is_void_v<Self>) {
                return target(FromNumber<A>(args[I])...);
            } else if constexpr (std::is_member_function_pointer_v<F>) {
                return (static_cast<Self*>(self)->*target)(FromNumber<A>(args[I])...);
            } else {
                return target(*static_cast<Self*>(self), FromNumber<A>(args[I])...);
            }
        };
        if constexpr (std::is_void_v<R>) {
            call(std::index_sequence_for<A...>{});
            return 0;
        } else {
            return static_cast<double>(call(std::index_sequence_for<A...>{}));
        }
    }
    static constexpr auto NumbersEntry() {
        if constexpr (kTakesNumbers) {
            return &InvokeNumbers;
        } else {
            return nullptr;
        }
    }

    static Value Invoke(const Overload& overload, const Value& self, Varargs args) {
        constexpr std::index_sequence_for<A...> indexes;
        if constexpr (std::is_void_v<R>) {
            Call(TargetOf<F>(overload), self, args, indexes);
            return {};
        } else if constexpr (std::is_lvalue_reference_v<R>) {
            return Lend(self, Call(TargetOf<F>(overload), self, args, indexes));
        } else {
            return ToValue(Call(TargetOf<F>(overload), self, args, indexes));
        }
    }
};

/// What a description says of one callable; cheap to build, so that descriptions compile quickly.
struct Binding {
    template <class F>
    Binding(decltype(Overload::invoke) call, F callable, std::span<const Slot* const> slots, const Slot& gives,
            decltype(Overload::invokeNumbers) callWithNumbers = nullptr)
        : invoke(call), invokeNumbers(callWithNumbers), parameters(slots), result(&gives) {
        static_assert(sizeof callable <= sizeof target && std::is_trivially_copyable_v<F>);
        std::memcpy(target.data(), &callable, sizeof callable);
    }
    Binding() = default;

    decltype(Overload::invoke) invoke = nullptr;
    decltype(Overload::invokeNumbers) invokeNumbers = nullptr;
    decltype(Overload::target) target{};
    std::span<const Slot* const> parameters;
    const Slot* result = nullptr;
};

/// Lambdas become function pointers, so that those of one signature share their conversion code.
template <class F>
auto Decay(F callable) {
    if constexpr (std::is_class_v<F>) {
        return +callable;
    } else {
        return callable;
    }
}

template <class F>
Binding BindStatic(F callable) {
    using R = typename Signature<F>::Result;
    return [&]<class... A>(TypeList<A...>) {
        using Call = Caller<void, F, R, A...>;
        return Binding(&Call::Invoke, callable, kSlots<A...>, SlotOf<R>(), Call::NumbersEntry());
    }(typename Signature<F>::Parameters{});
}

template <class Self, class F>
Binding BindMethod(F callable) {
    using R = typename Signature<F>::Result;
    return [&]<class First, class... A>(TypeList<First, A...>) {
        static_assert(std::is_base_of_v<std::remove_cvref_t<First>, Self>,
                      "A method's first parameter is its object; describe a static with Static or StaticProperty");
        using Call = Caller<Self, F, R, A...>;
        return Binding(&Call::Invoke, callable, kSlots<A...>, SlotOf<R>(), Call::NumbersEntry());
    }(typename Signature<F>::Parameters{});
}

template <class T>
inline constexpr bool kIsAtomic = false;
template <class T>
inline constexpr bool kIsAtomic<std::atomic<T>> = true;

/// `Pointer` is a pointer to a member of `Self`, or to a static if that is void.
template <class Self, class Pointer, class T>
struct FieldAccess {
    static T& Place(const Overload& overload, [[maybe_unused]] const Value& self) {
        if constexpr (std::is_void_v<Self>) {
            return *TargetOf<Pointer>(overload);
        } else {
            return static_cast<Self*>(ReadClass(self, TypeOf<Self>()))->*TargetOf<Pointer>(overload);
        }
    }
    static auto Held() {
        if constexpr (kIsAtomic<T>) {
            return std::type_identity<typename T::value_type>{};
        } else {
            return std::type_identity<T>{};
        }
    }
    using Content = typename decltype(Held())::type;

    static Value Get(const Overload& overload, const Value& self, Varargs) {
        if constexpr (kIsAtomic<T>) {
            return ToValue(Place(overload, self).load());
        } else {
            return Lend(self, Place(overload, self));
        }
    }
    static Value Set(const Overload& overload, const Value& self, Varargs args) {
        Place(overload, self) = FromValue<Content>(args[0]);
        return {};
    }

    /// A number is read without becoming a `Value`, as `Overload::invokeNumbers` has it.
    static double GetNumber(const Overload& overload, [[maybe_unused]] void* self, const double*) {
        if constexpr (std::is_void_v<Self>) {
            return static_cast<double>(*TargetOf<Pointer>(overload));
        } else {
            return static_cast<double>(static_cast<Self*>(self)->*TargetOf<Pointer>(overload));
        }
    }
    static constexpr auto NumbersEntry() {
        if constexpr (!kIsAtomic<T> && kNumberParameter<T> && kNumberResult<T>) {
            return &GetNumber;
        } else {
            return nullptr;
        }
    }

    static Binding Getter(Pointer field) { return {&Get, field, {}, SlotOf<Content>(), NumbersEntry()}; }
    static Binding Setter([[maybe_unused]] Pointer field) {
        if constexpr (std::is_copy_assignable_v<Content>) {
            return {&Set, field, kSlots<Content>, SlotOf<void>()};
        } else {
            return {};
        }
    }
};
}  // namespace detail

/// The part of `TypeBuilder` that is the same for every type.
class TypeBuilderBase {
protected:
    explicit TypeBuilderBase(Type& type) : m_Type(type) {}

    void AddValue(std::string_view name, MemberFlags flags, bool isStatic, const detail::Binding& getter,
                  const detail::Binding& setter);
    void AddOverload(std::string_view name, MemberFlags flags, bool isStatic, const detail::Binding& overload);
    void AddConstant(std::string_view name, Value value, const Slot& slot);
    void SetDefaults(std::vector<Value> defaults);
    void SetName(std::string_view name);
    void SetByValue() { m_Type.m_ByValue = true; }
    void SetIndexer() { m_Type.m_HasIndexer = true; }
    void SetFromText(const detail::Binding& parse);
    void SetAfterLoad(const detail::Binding& hook);

private:
    Type& m_Type;
    Overload* m_LastOverload = nullptr;
};

/// Collects the one description of a type, which drives loading, cloning, access by name and the script binding.
///
///     void Turntable::Describe(TypeBuilder<Turntable>& type) {
///         type.Field("degreesPerSecond", &Turntable::degreesPerSecond, Stored | Scripted)
///             .Property("Angle", &Turntable::Angle, &Turntable::SetAngle, Scripted)
///             .Method("Rewind", &Turntable::Rewind, Scripted).Defaults(1.f, nullptr);
///     }
///
/// Wherever a member function is asked for, a lambda without captures serves too, with the object as its first
/// parameter. conversion.h says which parameter and result types there are.
template <class T>
class TypeBuilder : TypeBuilderBase {
public:
    explicit TypeBuilder(Type& type) : TypeBuilderBase(type) {}

    /// The name that content and scripts use, where it is not the C++ name.
    TypeBuilder& Name(std::string_view name) {
        SetName(name);
        return *this;
    }

    template <class F, class Owner>
    TypeBuilder& Field(std::string_view name, F Owner::*field, MemberFlags flags) {
        using Access = detail::FieldAccess<T, F Owner::*, F>;
        AddValue(name, flags, false, Access::Getter(field), Access::Setter(field));
        return *this;
    }
    template <class F>
    TypeBuilder& StaticField(std::string_view name, F* field, MemberFlags flags) {
        using Access = detail::FieldAccess<void, F*, F>;
        AddValue(name, flags, true, Access::Getter(field), Access::Setter(field));
        return *this;
    }

    /// A stored property is set while its object is being loaded or cloned, before any life-cycle handler has run.
    template <class Get, class Set>
    TypeBuilder& Property(std::string_view name, Get get, Set set, MemberFlags flags) {
        AddValue(name, flags, false, Bind(get), Bind(set));
        return *this;
    }
    template <class Get>
    TypeBuilder& Property(std::string_view name, Get get, MemberFlags flags) {
        AddValue(name, flags, false, Bind(get), {});
        return *this;
    }
    template <class Get, class Set>
    TypeBuilder& StaticProperty(std::string_view name, Get get, Set set, MemberFlags flags) {
        AddValue(name, flags, true, BindStatic(get), BindStatic(set));
        return *this;
    }
    template <class Get>
    TypeBuilder& StaticProperty(std::string_view name, Get get, MemberFlags flags) {
        AddValue(name, flags, true, BindStatic(get), {});
        return *this;
    }

    /// A static that never changes, visible to scripts; also an enumerator, which content may then give by name.
    template <class V>
    TypeBuilder& Constant(std::string_view name, const V& value) {
        using Content = std::conditional_t<std::is_convertible_v<V, std::string_view>, std::string, V>;
        AddConstant(name, ToValue(Content(value)), SlotOf<Content>());
        return *this;
    }

    /// Giving a name again adds an overload; of two that suit equally well, the first wins.
    template <class F>
    TypeBuilder& Method(std::string_view name, F method, MemberFlags flags) {
        AddOverload(name, flags, false, Bind(method));
        return *this;
    }
    template <class F>
    TypeBuilder& Static(std::string_view name, F function, MemberFlags flags) {
        AddOverload(name, flags, true, BindStatic(function));
        return *this;
    }
    /// The values of the last parameters of the method that was just described.
    template <class... V>
    TypeBuilder& Defaults(const V&... values) {
        SetDefaults({ToValue(values)...});
        return *this;
    }

    /// Lets scripts call `Class.New(A...)`.
    template <class... A>
    TypeBuilder& Constructor() {
        return Static("New", &Construct<A...>, Scripted);
    }
    /// Lets scripts write `object[key]`, and call the two as "Get" and "Set".
    template <class Get, class... Set>
    TypeBuilder& Indexer(Get get, Set... set) {
        SetIndexer();
        Method("Get", get, Scripted);
        (Method("Set", set, Scripted), ...);
        return *this;
    }

    /// Marks a plain value such as a vector: reading a field of this type gives a copy, not a view.
    TypeBuilder& ByValue() {
        static_assert(detail::PlainValue<T>);
        SetByValue();
        return *this;
    }
    /// Lets content give the value as a text. `parse` takes a `std::string_view`, and throws for a bad one.
    template <class F>
    TypeBuilder& FromText(F parse) {
        SetFromText(BindStatic(parse));
        return *this;
    }
    /// Runs after the stored members were loaded or cloned.
    template <class F>
    TypeBuilder& AfterLoad(F hook) {
        SetAfterLoad(Bind(hook));
        return *this;
    }

private:
    template <class F>
    static detail::Binding Bind(F callable) {
        return detail::BindMethod<T>(detail::Decay(callable));
    }
    template <class F>
    static detail::Binding BindStatic(F callable) {
        return detail::BindStatic(detail::Decay(callable));
    }
    template <class... A>
    static auto Construct(A... args) {
        if constexpr (detail::EngineObject<T>) {
            return &Create<T>(std::forward<A>(args)...);
        } else if constexpr (detail::PlainValue<T>) {
            return T(std::forward<A>(args)...);
        } else {
            return std::make_shared<T>(std::forward<A>(args)...);
        }
    }
};

}  // namespace noxa
