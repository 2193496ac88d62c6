#pragma once

namespace noxa {

class TypeRegistry;

void RegisterOsTypes(TypeRegistry& registry);

}  // namespace noxa
