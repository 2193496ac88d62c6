#pragma once

#include <string_view>
#include <utility>
#include <vector>

#include "engine/reflect/type.h"

// The members that scripts find on every list and every map, whatever it holds.
namespace noxa {

inline bool IsContainer(const Type& type) {
    return type.GetTraits().list || type.GetTraits().map;
}

/// Null if there is none of that name, or the type is no container.
const Member* FindContainerMember(const Type& type, std::string_view name);

/// The keys (for a list, the indexes from 0) with their values. Throws if the value is no container.
std::vector<std::pair<Value, Value>> ContainerEntries(const Value& container);

}  // namespace noxa
