#pragma once

#include <string_view>

#include "engine/reflect/value.h"

namespace noxa {

/// Calls an object's described method by name: with the arguments if it takes them, else with none. A field or a
/// property of that name is assigned the one argument. An error is logged. Answers whether there was such a member.
bool DeliverMessage(Object& receiver, std::string_view name, Varargs args);

}  // namespace noxa
