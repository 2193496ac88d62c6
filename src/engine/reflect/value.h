#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "engine/core/object.h"

namespace noxa {

class ScriptObject;

/// A value whose type is only known at run time: what fields, arguments and results are when they are reached by
/// name, and what a script hands over as "any value". `ToValue` and `FromValue` (conversion.h) convert both ways.
class Value {
public:
    enum class Kind : uint8_t {
        Nil,
        Bool,
        Integer,   ///< Enumerations too.
        Unsigned,  ///< Only a `uint64_t`.
        Number,
        String,
        Object,    ///< A handle, whose target may be gone.
        Instance,  ///< A record, a shared object, a list or a map.
        Small,     ///< A vector, a colour or another plain value of up to 32 bytes, held in place.
        Script,    ///< A function, a table or anything else that belongs to a script.
        Type,
    };

    /// Something of a described type that lies elsewhere. `keeper` keeps it in being, or else `owner` is the engine
    /// object that it is part of; with neither it is a static.
    struct Instance {
        const Type* type = nullptr;
        void* address = nullptr;
        std::shared_ptr<void> keeper;
        ObjectRef owner;
    };
    /// As large as an instance is, so that it costs a value nothing: a hit or a box is kept without the heap.
    struct Small {
        const Type* type = nullptr;
        alignas(8) mutable std::array<std::byte, 32> bytes{};
    };

    // Given, not defaulted, so that making a nil value does not clear all of its storage first.
    Value() noexcept {}
    Value(std::nullptr_t) {}
    template <std::same_as<bool> T>
    Value(T flag) : m_Data(flag) {}
    Value(int number) : m_Data(int64_t{number}) {}
    Value(int64_t number) : m_Data(number) {}
    Value(uint64_t number) : m_Data(number) {}
    Value(double number) : m_Data(number) {}
    Value(std::string text);
    Value(std::string_view text);
    Value(const char* text);
    /// Nil for a handle that was never set.
    Value(ObjectRef object);
    explicit Value(Instance instance);
    explicit Value(Small small) : m_Data(small) {}
    explicit Value(std::shared_ptr<ScriptObject> script);
    explicit Value(const Type& type) : m_Data(&type) {}

    Value(const Value&);
    Value(Value&&) noexcept;
    Value& operator=(const Value&);
    Value& operator=(Value&&) noexcept;
    // Numbers are most of what crosses to scripts and back, so they are let go of without a call.
    ~Value() {
        if ((kOwning >> (m_Data.index() & 63)) & 1) DestroyContent();
    }

    Kind GetKind() const { return static_cast<Kind>(m_Data.index()); }
    bool IsNil() const { return GetKind() == Kind::Nil; }
    bool IsNumeric() const { return GetKind() >= Kind::Integer && GetKind() <= Kind::Number; }
    /// What a script would take as true: everything but nil and false.
    bool IsTruthy() const { return !IsNil() && !(Peek<bool>() && !*Peek<bool>()); }

    /// The content if it is held as exactly this C++ type, else null. Nothing is converted.
    template <class T>
    const T* Peek() const {
        return std::get_if<T>(&m_Data);
    }

    /// The type of an object, an instance or a small value; null for anything else and for a destroyed object.
    const Type* GetType() const;
    /// Where the content lies when seen as `type`, which is its type or a base of it; null if it is not one. Throws
    /// if it belongs to a destroyed object.
    void* AddressAs(const Type& type) const {
        // Most calls on a shared record, a view or a small value ask for it as its own type.
        if (const auto* small = Peek<Small>(); small && small->type == &type) return small->bytes.data();
        const auto* instance = Peek<Instance>();
        if (instance && instance->type == &type && !instance->owner.IsDestroyed()) return instance->address;
        return AddressAsAny(type);
    }

    /// A live view of something that lies inside this value's content, or inside a static if this is nil.
    Value View(const Type& type, void* address) const;

    /// For messages: "nil", "number", "Vector3" and the like.
    std::string KindName() const;
    std::string ToString() const;

    /// Numbers and texts compare by content, small values by their bytes, the rest by identity.
    bool operator==(const Value& other) const;

private:
    using Content = std::variant<std::monostate, bool, int64_t, uint64_t, double, std::string, ObjectRef, Instance,
                                 Small, std::shared_ptr<ScriptObject>, const Type*>;
    /// The kinds whose content has a destructor to run, and a value left empty by a failed assignment (index 63).
    static constexpr uint64_t kOwning =
        1ull << static_cast<int>(Kind::String) | 1ull << static_cast<int>(Kind::Object) |
        1ull << static_cast<int>(Kind::Instance) | 1ull << static_cast<int>(Kind::Script) | 1ull << 63;

    void DestroyContent();
    void* AddressAsAny(const Type& type) const;

    // In a union, so that the destructor decides whether the variant's own one runs. Nil names the empty
    // alternative, as empty braces would clear all of the storage first.
    union {
        Content m_Data{std::in_place_index<0>};
    };
};

/// As a method's last parameter it takes all further arguments.
using Varargs = std::span<const Value>;

/// As a method's result, a script receives the values one by one. A `std::tuple` result does the same.
struct Results {
    std::vector<Value> values;
};

/// A function, a table or another thing of a script that the host holds on to. The script layer implements it.
/// It may outlive the interpreter: then it is no longer alive, and every operation does nothing.
class ScriptObject {
public:
    virtual ~ScriptObject() = default;

    virtual bool IsAlive() const = 0;
    /// Equal for two handles of the same thing.
    virtual const void* Identity() const = 0;

    virtual bool IsFunction() const = 0;
    /// Returns the first result, and appends all of them to `results` if that is given. The script's error is thrown.
    /// The script may let go of the last handle of this very object while it runs, so an implementation touches
    /// nothing of its own once the script has started.
    virtual Value Call(Varargs args, std::vector<Value>* results) = 0;

    virtual bool IsTable() const = 0;
    virtual Value Get(const Value& key) const = 0;
    virtual void Set(const Value& key, const Value& value) = 0;
    /// The elements 1 to n of a table.
    virtual std::vector<Value> Elements() const = 0;
    virtual std::vector<std::pair<Value, Value>> Entries() const = 0;
};

}  // namespace noxa
