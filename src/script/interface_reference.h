#pragma once

#include <string>

#include "engine/reflect/registry.h"

namespace noxa {

/// Everything that scripts can reach of the registered types, as a Markdown document ordered by module and name.
std::string LuaInterfaceReference(const TypeRegistry& registry);

/// One way of calling a method as the reference writes it, such as "self:Find(string): Transform".
std::string MethodForm(const Member& method, const Overload& overload);

}  // namespace noxa
