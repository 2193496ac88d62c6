#include "engine/os/types.h"

#include "engine/os/java/java.h"
#include "engine/reflect/registry.h"

namespace noxa {

void RegisterOsTypes(TypeRegistry& registry) {
    registry.Add<JavaObject>(TypeRegistry::kEngine);
}

}  // namespace noxa
