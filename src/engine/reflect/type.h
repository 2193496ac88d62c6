#pragma once

#include <array>
#include <deque>
#include <functional>
#include <string>
#include <string_view>
#include <tr2/type_traits>
#include <typeinfo>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/ordered_map.h"
#include "engine/reflect/value.h"

namespace noxa {

/// What a member is used for. Every member can be reached by name, as messages and stored listeners do.
enum MemberFlags : unsigned {
    ByName = 0,
    Stored = 1,    ///< Loaded from content, cloned, and written to JSON.
    Scripted = 2,  ///< Visible to scripts.
    ReadOnly = 4,  ///< Scripts cannot assign it.
};
constexpr MemberFlags operator|(MemberFlags a, MemberFlags b) {
    return static_cast<MemberFlags>(unsigned{a} | unsigned{b});
}

/// How well a value suits a parameter; the overload with the best sum wins.
enum class Fit { None, Loose, Converted, Exact };

/// What a field, a parameter or a result holds. There is one for each C++ type: see `SlotOf<T>`.
struct Slot {
    enum class Kind : uint8_t {
        Void,
        Bool,
        Integer,
        Number,
        String,
        Enum,
        Object,  ///< A `Ref<T>`, or a pointer or reference to an engine object.
        Record,  ///< A described class, a list or a map, held by value.
        Shared,  ///< A `std::shared_ptr`, or a pointer, to one of those.
        Function,
        Type,
        Any,
        Varargs,
    };

    Kind kind = Kind::Void;
    /// The described type for `Enum`, `Object`, `Record` and `Shared`. A function, so that types can refer to each
    /// other.
    const Type& (*type)() = nullptr;
    Fit (*fit)(const Value&) = nullptr;
    /// Nil means "none", and a trailing argument may be left out.
    bool optional = false;

    std::string Name() const;
};

/// One callable thing: a method's overload, a getter, a setter or a constructor.
struct Overload {
    /// Converts the arguments, which must be as many as the parameters, and calls. `self` is nil for a static. Throws
    /// `Error` if a value does not convert.
    Value Invoke(const Value& self, Varargs args) const { return invoke(*this, self, args); }

    explicit operator bool() const { return invoke != nullptr; }

    Value (*invoke)(const Overload&, const Value& self, Varargs args) = nullptr;
    alignas(void*) std::array<std::byte, 16> target{};
    std::span<const Slot* const> parameters;
    const Slot* result = nullptr;
    std::vector<Value> defaults;  ///< Of the last parameters.
    /// The same call for a signature of numbers alone, null for any other: every parameter is an integer, an
    /// enumeration or floating point, and the result is nothing, floating point or an integer of up to 32 bits.
    /// `self` is the object's address as the class that described the member (unused by a static), `args` holds
    /// as many numbers as there are parameters, converted as `FromValue` would, and the result comes back as a
    /// number (0 for nothing). It lets a binder call without making a `Value` of each argument.
    double (*invokeNumbers)(const Overload&, void* self, const double* args) = nullptr;
};

/// A field, a property, a constant or a method with its overloads.
struct Member {
    bool IsMethod() const { return !overloads.empty(); }
    bool Has(MemberFlags flag) const { return (flags & flag) != 0; }
    const Slot& GetSlot() const { return *getter.result; }

    Value Get(const Value& self) const { return getter.Invoke(self, {}); }
    /// Throws if it has no setter.
    void Set(const Value& self, const Value& value) const;

    /// The overload that suits the arguments best, or null.
    const Overload* Resolve(Varargs args) const;
    /// Throws "invalid arguments to method: Class.Name" if no overload suits.
    Value Call(const Value& self, Varargs args) const;

    std::string name;
    const Type* owner = nullptr;
    MemberFlags flags = ByName;
    bool isStatic = false;
    Overload getter;
    Overload setter;
    std::vector<Overload> overloads;
};

/// How to work on a `std::vector` or `std::array` of any element. Indexes are the caller's to check; elements cross
/// as `ToValue` has it, so a record is a copy.
struct ListOps {
    const Slot* element;
    size_t (*size)(const void* list);
    Value (*get)(const void* list, size_t index);
    void (*set)(void* list, size_t index, const Value& value);
    /// These three are null for a list of fixed size.
    void (*resize)(void* list, size_t size);
    void (*insert)(void* list, size_t index, const Value& value);
    void (*erase)(void* list, size_t index);
};

/// How to work on a map of any key and element.
struct MapOps {
    const Slot* key;
    const Slot* element;
    size_t (*size)(const void* map);
    std::vector<std::pair<Value, Value>> (*entries)(const void* map);
    bool (*contains)(const void* map, const Value& key);
    /// Nil for a missing key.
    Value (*get)(const void* map, const Value& key);
    void (*set)(void* map, const Value& key, const Value& value);
    bool (*erase)(void* map, const Value& key);
    void (*clear)(void* map);
};

/// The run-time description of a class or an enumeration, as its `Describe` gave it. See `TypeOf<T>`.
///
/// Some method names mean more to scripts: "New" constructs; "Get" and "Set" marked by `Indexer` serve `object[key]`;
/// "ToString" is the text form; "__add", "__sub", "__mul", "__div", "__unm" and "__eq" are statics behind operators.
class Type {
public:
    enum class Kind : uint8_t { Record, Object, Enum, List, Map };

    /// What `TypeOf` knows of a type without its description.
    struct Traits {
        const std::type_info* id = nullptr;
        Kind kind = Kind::Record;
        size_t plainSize = 0;  ///< Its size if it can be copied byte by byte, else 0.
        const Type* base = nullptr;
        void* (*toBase)(void*) = nullptr;
        void* (*fromObject)(Object*) = nullptr;
        Object* (*newObject)() = nullptr;
        std::shared_ptr<void> (*newRecord)() = nullptr;
        const ListOps* list = nullptr;
        const MapOps* map = nullptr;
        void (*describe)(Type&) = nullptr;
    };

    /// Builds a description once and publishes it in `slot`. A description that asks for itself, to hold a constant
    /// for instance, gets the unfinished one.
    static const Type& Build(std::atomic<const Type*>& slot, Traits (*traitsOf)());

    Type(const Type&) = delete;
    Type& operator=(const Type&) = delete;

    /// The description of a class that `TypeOf` has been asked for, or null.
    static const Type* FindById(const std::type_info& id);

    /// The C++ name with "." between nested names, unless the description chose another.
    const std::string& Name() const { return m_Name; }
    Kind GetKind() const { return m_Traits.kind; }
    const Traits& GetTraits() const { return m_Traits; }
    const Type* Base() const { return m_Traits.base; }
    /// Whether it is `other` or derives from it.
    bool Is(const Type& other) const {
        const size_t depth = other.m_Lineage.size() - 1;
        return depth < m_Lineage.size() && m_Lineage[depth] == &other;
    }
    /// Whether it is a value like a vector: reading a field gives a copy, not a view.
    bool IsByValue() const { return m_ByValue; }

    /// Its own members, in the order of the description.
    const std::deque<Member>& Members() const { return m_Members; }
    /// Its own member or else the nearest inherited one; null if there is none. A method hides all inherited
    /// overloads of its name.
    const Member* Find(std::string_view name) const;
    /// The stored members, those of the base first.
    const std::vector<const Member*>& StoredMembers() const { return m_Stored; }
    bool HasIndexer() const { return m_HasIndexer; }

    /// A default-constructed record, list, map or asset. Throws if the type cannot be made that way.
    Value New() const;
    /// A new engine object; components are made by `SceneObject::AddComponent`.
    Object& NewObject() const;
    /// Makes the engine the owner of an object of exactly this type that was made with `new`.
    void Adopt(Object& object) const { object.m_Type = this; }
    /// A copy of the bytes at `address`, for a type with a `plainSize`.
    Value CopyPlain(const void* address) const;

    /// The value that a text stands for in content; nil if the type has no text form. Throws for a bad text.
    Value FromText(std::string_view text) const;
    /// Runs the `AfterLoad` hooks of the type and its bases.
    void FinishLoad(const Value& self) const;

private:
    friend class TypeBuilderBase;

    Type() = default;

    Traits m_Traits;
    std::string m_Name;
    std::vector<const Type*> m_Lineage;  // From the root class to this one.
    std::deque<Member> m_Members;
    TextMap<Member*> m_ByName;
    std::vector<const Member*> m_Stored;
    Overload m_FromText;
    Overload m_AfterLoad;
    bool m_ByValue = false;
    bool m_HasIndexer = false;
};

template <class T>
const Type& TypeOf();

namespace detail {
template <class T>
inline constinit std::atomic<const Type*> typeSlot = nullptr;

/// A class that owns nothing, and so can be copied byte by byte. (Vectors spell out their copy constructors, so the
/// standard's own test would refuse them.)
template <class T>
concept PlainValue =
    std::is_trivially_destructible_v<T> && std::is_copy_constructible_v<T> && !std::is_polymorphic_v<T>;

/// Lists and maps fill in their operations by specialising this.
template <class T>
struct ContainerTraits {
    static void Fill(Type::Traits&) {}
};

// A class's base is the first of its direct bases that has or inherits a `Describe`.
template <class Bases>
struct FirstDescribed {
    using type = void;
};
template <class Bases>
requires(!Bases::empty::value) struct FirstDescribed<Bases> {
    using First = typename Bases::first::type;
    static constexpr bool kDescribed = requires { &First::Describe; };
    using type = std::conditional_t<kDescribed, First, typename FirstDescribed<typename Bases::rest::type>::type>;
};

template <class T>
void RunDescribe(Type& type) {
    TypeBuilder<T> builder(type);
    if constexpr (requires { T::Describe(builder); }) {
        T::Describe(builder);
    } else if constexpr (requires { Describe(builder); }) {
        Describe(builder);
    }
}

template <class T>
Type::Traits TraitsOf() {
    Type::Traits traits;
    traits.id = &typeid(T);
    traits.describe = &RunDescribe<T>;
    if constexpr (std::is_enum_v<T>) {
        traits.kind = Type::Kind::Enum;
    } else {
        using Base = typename FirstDescribed<typename std::tr2::direct_bases<T>::type>::type;
        if constexpr (!std::is_void_v<Base>) {
            traits.base = &TypeOf<Base>();
            traits.toBase = [](void* self) -> void* { return static_cast<Base*>(static_cast<T*>(self)); };
        }
        if constexpr (std::is_base_of_v<Object, T>) {
            traits.kind = Type::Kind::Object;
            traits.fromObject = [](Object* self) -> void* { return static_cast<T*>(self); };
            if constexpr (requires { new T(); }) traits.newObject = []() -> Object* { return new T(); };
        } else {
            if constexpr (detail::PlainValue<T>) traits.plainSize = sizeof(T);
            if constexpr (std::is_default_constructible_v<T>) {
                traits.newRecord = []() -> std::shared_ptr<void> { return std::shared_ptr<T>(new T()); };
            }
            ContainerTraits<T>::Fill(traits);
        }
    }
    return traits;
}
}  // namespace detail

/// The description of `T`, built on first use by `T::Describe(TypeBuilder<T>&)` or, for an enumeration or a foreign
/// type, by a free `Describe` declared beside it. A type with neither is opaque: scripts can hold it and hand it
/// back. The base class is found without being named. Include type_builder.h to use it.
template <class T>
const Type& TypeOf() {
    static_assert(std::is_same_v<T, std::remove_cvref_t<T>>);
    const Type* type = detail::typeSlot<T>.load(std::memory_order_acquire);
    return type ? *type : Type::Build(detail::typeSlot<T>, &detail::TraitsOf<T>);
}

/// Makes an engine object other than a scene object or a component.
template <class T, class... Args>
T& Create(Args&&... args) {
    T* object = new T(std::forward<Args>(args)...);
    TypeOf<T>().Adopt(*object);
    return *object;
}

}  // namespace noxa
