#pragma once

namespace noxa {

class TypeRegistry;

void RegisterPhysicsTypes(TypeRegistry& registry);

}  // namespace noxa
