#pragma once

#include <string>
#include <string_view>

#include "engine/core/ordered_map.h"
#include "engine/reflect/type_builder.h"

namespace noxa {

/// The types that content and scripts can name. Each module's `Register...Types` fills it at start-up.
class TypeRegistry {
public:
    struct Entry {
        const Type* type;
        /// The script table that it stands in, such as "GamePatcher"; dots nest. May be empty.
        std::string module;
    };

    /// The module of the engine's own types, which are not globals.
    static constexpr std::string_view kEngine = "Engine";

    static TypeRegistry& Get();

    /// Adding a type again is harmless; two types of one name are an error.
    template <class... T>
    void Add(std::string_view module = {}) {
        (Add(TypeOf<T>(), module), ...);
    }
    void Add(const Type& type, std::string_view module);

    /// By its name, with or without the module and a dot in front; null if there is none.
    const Type* Find(std::string_view name) const;
    /// Throws `Error` if there is none, with the nearest name of a type that is a `kind`, if one is near.
    const Type& Require(std::string_view name, const Type* kind = nullptr) const;

    const OrderedMap<std::string, Entry>& Entries() const { return m_Entries; }

private:
    OrderedMap<std::string, Entry> m_Entries;
};

}  // namespace noxa
