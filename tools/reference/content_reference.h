#pragma once

#include <string>

#include "engine/reflect/registry.h"

namespace noxa {

/// What content files may hold, as a Markdown document: each component, asset and record with its stored fields and
/// their types, the names of the enumerations that they use, and the property paths of streamed pieces that have
/// setters of their own.
std::string ContentReference(const TypeRegistry& registry);

}  // namespace noxa
