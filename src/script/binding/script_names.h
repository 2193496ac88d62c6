#pragma once

#include <string>
#include <string_view>

#include "engine/reflect/type.h"

namespace noxa {

/// A type's name behind that of its module, if it is registered in one: "GamePatcher.GP_Instance".
std::string QualifiedName(const Type& type);

/// The member that scripts reach under that name, or null. Lists and maps have theirs too.
const Member* FindScripted(const Type& type, std::string_view name);

}  // namespace noxa
