#pragma once

namespace noxa {

class TypeRegistry;

void RegisterNavigationTypes(TypeRegistry& registry);

}  // namespace noxa
